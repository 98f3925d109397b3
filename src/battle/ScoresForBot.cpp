/*
 * Looks up a bot's worth by its type at awake and raises it through OnApplyScore when that bot
 * dies. ScoreController receives the amount there.
 */
#include "battle/ScoresForBot.h"

#include "battle/BaseHealth.h"

ScoresForBot::ApplyScoreEventHandler ScoresForBot::OnApplyScore;

void ScoresForBot::fields(bs::FieldVisitor& v) {
    v.field("parametrsBot", parametrsBot);
    v.field("typeBot", typeBot);
    v.field("scoreForBot", scoreForBot);
}

void ScoresForBot::awake() {
    Init();
}

void ScoresForBot::onEnable() {
    BaseHealth::OnDie.subscribe(this, &ScoresForBot::OnDie);
}

void ScoresForBot::onDisable() {
    BaseHealth::OnDie.unsubscribe(this, &ScoresForBot::OnDie);
}

void ScoresForBot::Init() {
    CheckScore();
}

// Without the parameter asset, scoreForBot keeps the value it already had. A later change of
// typeBot counts only after another call.
void ScoresForBot::CheckScore() {
    if (!parametrsBot) return;
    switch (typeBot) {
        case TypeBot::TypesBot::Bot0:
            scoreForBot = parametrsBot->Bot0;
            break;
        case TypeBot::TypesBot::Bot1:
            scoreForBot = parametrsBot->Bot1;
            break;
        case TypeBot::TypesBot::Bot2:
            scoreForBot = parametrsBot->Bot2;
            break;
    }
}

void ScoresForBot::OnDie(bs::GameObject& object) {
    // OnDie is one event for all ships, so every enabled instance hears each death; comparing
    // addresses leaves only the bot's own.
    if (&object == &gameObject()) OnApplyScore.raise(scoreForBot);
}
