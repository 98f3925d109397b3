/*
 * Enters component classes in the shared type registry, each under its own class name as text.
 */
#include "battle/WorldTypes.h"

#include "battle/MenuUIScore.h"
#include "battle/MenuUpgrade.h"
#include "battle/MoveWater.h"
#include "battle/ProgressController.h"
#include "battle/ProgressUI.h"
#include "battle/ScoreController.h"
#include "battle/ScoreUI.h"
#include "battle/ScoresForBot.h"
#include "battle/SpawnBots.h"
#include "battle/SpawnIsles.h"
#include "battle/SpawnWater.h"
#include "battle/TriggerSpawnIsle.h"
#include "platform/core/TypeRegistry.h"

void registerWorldTypes() {
    static bool done = false;
    if (done) return;
    // Set before the adds, so a repeated call adds nothing. The flag is a plain bool without a
    // lock, so calls must not overlap between threads.
    done = true;
    auto& r = bs::TypeRegistry::instance();
    // Content refers to a class by this string, so it has to stay the same even if the class is
    // renamed.
    r.add<SpawnBots>("SpawnBots");
    r.add<SpawnIsles>("SpawnIsles");
    r.add<SpawnWater>("SpawnWater");
    r.add<TriggerSpawnIsle>("TriggerSpawnIsle");
    r.add<MoveWater>("MoveWater");
    r.add<ScoresForBot>("ScoresForBot");
    r.add<ScoreController>("ScoreController");
    r.add<ProgressController>("ProgressController");
    r.add<ScoreUI>("ScoreUI");
    r.add<ProgressUI>("ProgressUI");
    r.add<MenuUpgrade>("MenuUpgrade");
    r.add<MenuUIScore>("MenuUIScore");
}
