#include "app/GameTypes.h"

#include "battle/BattleTypes.h"
#include "platform/setup/EngineSetup.h"
#include "services/AudioServiceTypes.h"
#include "services/ServiceTypes.h"
#include "services/ServiceTypesExtra.h"

namespace bs {

void registerGameTypes() {
    EngineSetup::registerTypes();
    registerServiceTypes();
    registerAudioServiceTypes();
    registerLocalizationAndQualityTypes();
    registerBattleTypes();
}

}  // namespace bs
