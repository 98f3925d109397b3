/*
 * Adds the preferences listener to the type registry by name, with a static flag stopping repeats.
 */
#include "services/ServiceTypes.h"

#include "platform/core/TypeRegistry.h"
#include "services/PrefsFileQuitListener.h"

void registerServiceTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    auto& r = bs::TypeRegistry::instance();
    r.add<PrefsFileQuitListener>("PrefsFileQuitListener");
}
