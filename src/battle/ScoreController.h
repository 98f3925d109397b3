#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"

// The match score: adds up the worth of the bots sunk, stores it as "CurrentScore" after every award and
// tells the battle's score label.
class ScoreController : public bs::Component {
public:
    using ViewScoreEventHandler = bs::Event<int>;
    static ViewScoreEventHandler OnViewScore;

    int currentScore = 0;

    void fields(bs::FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;

    void OnApplyScore(int value);
    void NewScore();
    void Init() {}
};
