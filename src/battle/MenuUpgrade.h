#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "battle/ParametrsPlayer.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"

namespace bs {
class Text;
}

// The upgrade shop of the menu: spends the global score on the next upgrade level, shows what the level
// gives and, every few levels, sails the bigger ship model in while the old one sails away.
class MenuUpgrade : public bs::Component {
public:
    using NewScoreEventHandler = bs::Event<int>;
    static NewScoreEventHandler OnNewScore;

    bs::AssetRef<ParametrsPlayer> parametrsPlayer;
    bs::Ref<bs::GameObject> transformCurrentPlayer;
    bs::Ref<bs::GameObject> transformNewPlayer;
    std::vector<bs::Ref<bs::GameObject>> templates;
    bs::Ref<bs::Text> textPrice;
    bs::Ref<bs::Text> textHP;
    bs::Ref<bs::Text> textDPS;
    bs::Ref<bs::Text> textMS;
    int currentLevel = 0;
    int currentPrice = 0;
    int currentModel = 0;

    void fields(bs::FieldVisitor& v) override;
    void awake() override;
    void update() override;
    // "OnUpgrade" is what the shop's button calls.
    bool receiveMessage(std::string_view method, const std::string& argument) override;

    void OnUpgrade();
    void Init();
    void ApplyParametrs();
    void ViewParametrs();
    void CheckUpgrade();
    void CheckSpawnNewModel();
    bs::Routine MoveCurrentShip();
    bs::Routine MoveNewShip();

    // What upgrade level `level` gives, as the battle's ship components compute it.
    static int DamageAt(const ParametrsPlayer& p, int level);
    static int HealthAt(const ParametrsPlayer& p, int level);
    // The speed the shop shows: the bonus cut to a whole number (the battle keeps the fraction).
    static float ShownSpeedAt(const ParametrsPlayer& p, int level);
    static int PriceAt(const ParametrsPlayer& p, int level);
    // start + trunc(percent / 100 × start × level) in single precision, saturated at the int limits.
    static int UpgradedValue(int start, int percentUpgrade, int level);

private:
    int modelFor(int level) const;
};
