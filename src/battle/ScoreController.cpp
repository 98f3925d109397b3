/*
 * Keeps a running total of the awards raised through ScoresForBot::OnApplyScore. While enabled, it
 * adds each award, saves the total and then raises OnViewScore for whoever displays it.
 */
#include "battle/ScoreController.h"

#include <string>

#include "battle/LevelRange.h"
#include "battle/ScoresForBot.h"
#include "platform/core/Fields.h"
#include "services/PrefsHelper.h"
#include "services/SoundPlayer.h"

ScoreController::ViewScoreEventHandler ScoreController::OnViewScore;

void ScoreController::fields(bs::FieldVisitor& v) {
    v.field("currentScore", currentScore);
}

void ScoreController::onEnable() {
    ScoresForBot::OnApplyScore.subscribe(this, &ScoreController::OnApplyScore);
}

void ScoreController::onDisable() {
    ScoresForBot::OnApplyScore.unsubscribe(this, &ScoreController::OnApplyScore);
}

void ScoreController::OnApplyScore(int value) {
    // The sum is made in 64 bits, so an award on top of a total near the int limit cannot overflow
    // before Saturate narrows it.
    currentScore = LevelRange::Saturate(static_cast<long long>(currentScore) + value);
    PrefsHelper::SetInt("CurrentScore", currentScore);
    NewScore();
}

void ScoreController::NewScore() {
    if (SoundPlayer* sound = SoundPlayer::Instance.get()) sound->Play(std::string("coin"));
    OnViewScore.raise(currentScore);
}
