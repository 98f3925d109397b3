/*
 * Adds the reflection component to the type registry by name; a static flag turns repeated calls
 * into no-ops.
 */
#include "services/RenderServiceTypes.h"

#include "platform/core/TypeRegistry.h"
#include "services/RealtimeReflectionWithFresnel.h"

void registerRenderServiceTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    bs::TypeRegistry::instance().add<RealtimeReflectionWithFresnel>("RealtimeReflectionWithFresnel");
}
