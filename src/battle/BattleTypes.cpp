/*
 * Makes the battle's types known to the type registry under their string names. Component types go
 * through add and data assets through addAsset, after which the ship and world groups register
 * their own.
 */
#include "battle/BattleTypes.h"

#include "battle/BallSplashes.h"
#include "battle/DontDestroy.h"
#include "battle/ParametrsAttack.h"
#include "battle/ParametrsBot.h"
#include "battle/ParametrsPlayer.h"
#include "battle/ParametrsProgress.h"
#include "battle/ParametrsShipCore.h"
#include "battle/ShipTypes.h"
#include "battle/ShipWakes.h"
#include "battle/WorldTypes.h"
#include "battle/TypeObject.h"
#include "platform/core/TypeRegistry.h"

void registerBattleTypes() {
    // The flag is set before any registration, so a repeated or nested call returns without adding
    // a name twice.
    static bool done = false;
    if (done) return;
    done = true;
    auto& r = bs::TypeRegistry::instance();
    r.add<TypeObject>("TypeObject");
    r.add<DontDestroy>("DontDestroy");
    r.add<BallSplashes>("BallSplashes");
    r.add<ShipWakes>("ShipWakes");
    r.addAsset<ParametrsAttack>("ParametrsAttack");
    r.addAsset<ParametrsBot>("ParametrsBot");
    r.addAsset<ParametrsPlayer>("ParametrsPlayer");
    r.addAsset<ParametrsProgress>("ParametrsProgress");
    r.addAsset<ParametrsShipCore>("ParametrsShipCore");
    registerShipTypes();
    registerWorldTypes();
}
