/*
 * Turns ship deaths into the result of the match. The goal is read from the progress asset in
 * awake, each bot death raises the count and reports it to listeners, and reaching the goal wins.
 * Deaths outside the Game state are ignored, so neither the count nor the result changes then.
 */
#include "battle/ProgressController.h"

#include "battle/BaseHealth.h"
#include "battle/LevelRange.h"
#include "battle/StateGame.h"
#include "platform/core/Log.h"
#include "services/PrefsHelper.h"

ProgressController::CheckProgressEventHandler ProgressController::OnCheckProgress;

void ProgressController::fields(bs::FieldVisitor& v) {
    v.field("parametrsProgress", parametrsProgress);
    v.field("currentDieBot", currentDieBot);
    v.field("maxDieBot", maxDieBot);
    v.field("typeBot", typeBot);
}

void ProgressController::awake() {
    if (parametrsProgress) {
        // With 3 ships at the start and 2 more per level, level index 4 asks for 11.
        maxDieBot = parametrsProgress->NumberShipsForLevel(LevelRange::ReadLevel(parametrsProgress->KeyCurrentLevel));
    } else {
        bs::Log::error("ProgressController on \"" + gameObject().name() + "\" has no ParametrsProgress");
    }
    // The goal is set before the level starts, so it is in place when deaths begin to count.
    StateGame::OnStartLevel();
}

void ProgressController::onEnable() {
    BaseHealth::OnDie.subscribe(this, &ProgressController::OnDie);
}

void ProgressController::onDisable() {
    BaseHealth::OnDie.unsubscribe(this, &ProgressController::OnDie);
}

void ProgressController::OnDie(bs::GameObject& object) {
    if (StateGame::CurrentState != StateGame::Stats::Game) return;
    if (!TypeObject::IsNeedType(object, typeBot)) {
        OnLose();
        return;
    }
    ++currentDieBot;
    // Raised before the win check, so listeners also get the final count.
    OnCheckProgress.raise(currentDieBot, maxDieBot);
    if (currentDieBot >= maxDieBot) OnWin();
}

void ProgressController::OnWin() {
    StateGame::ChangeState(StateGame::Stats::Win);
    if (!parametrsProgress) return;
    // Only a win on the highest open level moves the entry: with 4 stored, winning level 4 stores
    // 5, while replaying level 2 leaves 4.
    const int passed = LevelRange::ReadLevel(parametrsProgress->KeyPassedLevel);
    // The last level stays open once won: there is no level after it to open.
    if (passed == LevelRange::ReadLevel(parametrsProgress->KeyCurrentLevel) && passed < LevelRange::MaxLevel)
        PrefsHelper::SetInt(parametrsProgress->KeyPassedLevel, passed + 1);
}

void ProgressController::OnLose() {
    StateGame::ChangeState(StateGame::Stats::Lose);
}
