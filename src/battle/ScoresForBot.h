#pragma once

#include "battle/ParametrsBot.h"
#include "battle/TypeBot.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Fields.h"

// The worth of one bot, announced when that bot sinks (whatever the match state).
class ScoresForBot : public bs::Component {
public:
    using ApplyScoreEventHandler = bs::Event<int>;
    static ApplyScoreEventHandler OnApplyScore;

    bs::AssetRef<ParametrsBot> parametrsBot;
    TypeBot::TypesBot typeBot = TypeBot::TypesBot::Bot0;
    int scoreForBot = 0;

    void fields(bs::FieldVisitor& v) override;
    void awake() override;
    void onEnable() override;
    void onDisable() override;

    void Init();
    void CheckScore();
    void OnDie(bs::GameObject& object);
};
