/*
 * Registers three component types with the shared type registry under fixed names; a static flag
 * makes later calls return without doing anything.
 */
#include "services/FlowTypes.h"

#include "platform/core/TypeRegistry.h"
#include "services/CustomLevelLoader.h"
#include "services/CustomResourcesManager.h"
#include "services/LoadingProgressBar.h"

void registerFlowTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    auto& r = bs::TypeRegistry::instance();
    r.add<CustomLevelLoader>("CustomLevelLoader");
    r.add<LoadingProgressBar>("LoadingProgressBar");
    r.add<CustomCode::CustomResourcesManager>("CustomResourcesManager");
}
