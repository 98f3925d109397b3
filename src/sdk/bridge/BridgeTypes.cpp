/*
 * Adds the QuorEvents component type to the type registry; the static flag turns repeated calls
 * into no-ops.
 */
#include "sdk/bridge/BridgeTypes.h"

#include "platform/core/TypeRegistry.h"
#include "sdk/bridge/QuorEvents.h"

namespace QuorEvents {

void registerBridgeTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    bs::TypeRegistry::instance().add<QuorEvents>("QuorEvents");
}

}  // namespace QuorEvents
