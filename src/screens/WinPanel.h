#pragma once

#include <string>
#include <string_view>

#include "battle/ParametrsProgress.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"

namespace bs {
class Button;
class Text;
}  // namespace bs

// The reward choice on the win overlay: "Take" banks the level's score in "GlobalScore" and goes to the
// menu; "Get" shows a rewarded video and, when it has paid and closed, banks three times the score and
// goes to the menu a second later. The Get button shows only while a rewarded video is ready.
class WinPanel : public bs::Component {
public:
    static constexpr int kRewardFactor = 3;
    static constexpr float kReadyCheckPeriod = 0.1f;  // seconds of real time
    static constexpr float kMenuDelay = 1.f;          // seconds of real time after a paid video closes

    // The amount the video reward has just added to the global score.
    static bs::Event<int> OnNewScore;

    bs::Ref<bs::Button> buttonTake;
    bs::Ref<bs::Button> buttonGet;
    bs::Ref<bs::Text> textTake;
    bs::Ref<bs::Text> textGet;
    bs::Ref<bs::Text> textLevel;
    int score = 0;
    bs::AssetRef<ParametrsProgress> parametrsProgress;
    bool isSuccessReward = false;

    void fields(bs::FieldVisitor& v) override;
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    // "OnTake" and "OnGet" are what the two buttons call.
    bool receiveMessage(std::string_view method, const std::string& argument) override;

    void OnTake();
    void OnGet();
    void OnSuccesReward(int reward);
    void OnClosedReward();

private:
    bs::Routine CheckReady();
    bs::Routine LoadMenuLater();
    void disableButtons();
    bool banked_ = false;
};
