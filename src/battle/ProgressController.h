#pragma once

#include "battle/ParametrsProgress.h"
#include "battle/TypeObject.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Fields.h"

// The level's goal and the match's end: counts the bots sunk while the match runs, wins at the goal
// (opening the next level when this was the highest open one) and loses when any other ship sinks.
class ProgressController : public bs::Component {
public:
    using CheckProgressEventHandler = bs::Event<int, int>;
    static CheckProgressEventHandler OnCheckProgress;

    bs::AssetRef<ParametrsProgress> parametrsProgress;
    int currentDieBot = 0;
    int maxDieBot = 0;
    TypeObject::Types typeBot = TypeObject::Types::Bot;

    void fields(bs::FieldVisitor& v) override;
    void awake() override;
    void onEnable() override;
    void onDisable() override;

    void OnDie(bs::GameObject& object);
    void OnWin();
    void OnLose();
};
