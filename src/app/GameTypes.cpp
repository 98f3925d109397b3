#include "app/GameTypes.h"

#include "battle/BattleTypes.h"
#include "platform/setup/EngineSetup.h"
#include "services/ServiceTypes.h"

namespace bs {

void registerGameTypes() {
    EngineSetup::registerTypes();
    registerServiceTypes();
    registerBattleTypes();
}

}  // namespace bs
