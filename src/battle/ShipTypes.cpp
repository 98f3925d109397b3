/*
 * Enters the ship-related component classes in the shared TypeRegistry, each under a fixed name.
 * Call it before loading content that uses these names.
 */
#include "battle/ShipTypes.h"

#include "battle/BotAttack.h"
#include "battle/BotHealth.h"
#include "battle/InterfaceCharacter.h"
#include "battle/MoveBot.h"
#include "battle/MoveCamera.h"
#include "battle/MovePlayer.h"
#include "battle/PlayerAttack.h"
#include "battle/PlayerHealth.h"
#include "battle/PoolInterfaceCharacter.h"
#include "battle/PoolShipCores.h"
#include "battle/PoolShotParticle.h"
#include "battle/ShipCore.h"
#include "battle/ShotParticle.h"
#include "battle/SpawnPlayer.h"
#include "platform/core/TypeRegistry.h"

void registerShipTypes() {
    // The flag lives as long as the process and is set before the first add, so repeated calls
    // return without registering anything twice.
    static bool done = false;
    if (done) return;
    done = true;
    auto& r = bs::TypeRegistry::instance();
    // The string is the key that content files use, independent of the C++ name: when renaming a
    // class, keep its string or change the content with it.
    r.add<SpawnPlayer>("SpawnPlayer");
    r.add<MovePlayer>("MovePlayer");
    r.add<MoveCamera>("MoveCamera");
    r.add<MoveBot>("MoveBot");
    r.add<PlayerAttack>("PlayerAttack");
    r.add<BotAttack>("BotAttack");
    r.add<PlayerHealth>("PlayerHealth");
    r.add<BotHealth>("BotHealth");
    r.add<InterfaceCharacter>("InterfaceCharacter");
    r.add<PoolInterfaceCharacter>("PoolInterfaceCharacter");
    r.add<ShipCore>("ShipCore");
    r.add<PoolShipCores>("PoolShipCores");
    r.add<ShotParticle>("ShotParticle");
    r.add<PoolShotParticle>("PoolShotParticle");
}
