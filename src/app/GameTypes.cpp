/*
 * Registers the engine's own types and then each group of game types through one call; Player::run
 * makes that call before it starts the engine, and a new group of types needs its own line here.
 */
#include "app/GameTypes.h"

#include "analytics/AnalyticsTypes.h"
#include "battle/BattleTypes.h"
#include "platform/setup/EngineSetup.h"
#include "screens/ScreenTypes.h"
#include "sdk/bridge/BridgeTypes.h"
#include "services/AudioServiceTypes.h"
#include "services/FlowTypes.h"
#include "services/RenderServiceTypes.h"
#include "services/ServiceTypes.h"
#include "services/ServiceTypesExtra.h"

namespace bs {

void registerGameTypes() {
    EngineSetup::registerTypes();
    registerServiceTypes();
    registerAudioServiceTypes();
    registerLocalizationAndQualityTypes();
    registerRenderServiceTypes();
    registerFlowTypes();
    QuorEvents::registerBridgeTypes();
    registerAnalyticsTypes();
    registerScreenTypes();
    registerBattleTypes();
}

}  // namespace bs
