/*
 * Adds three component types to the type registry, each under its class name without the
 * namespace. The static flag is set before the registrations, so a later call returns at once.
 */
#include "services/ServiceTypesExtra.h"

#include "platform/core/TypeRegistry.h"
#include "services/CustomQualitySetup.h"
#include "services/CustomResourcesManagerAssetBundles.h"
#include "services/LocalizeUIText.h"

void registerLocalizationAndQualityTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    auto& r = bs::TypeRegistry::instance();
    r.add<CustomQualitySetup::CustomQualitySetup>("CustomQualitySetup");
    r.add<CustomCode::CustomResourcesManagerAssetBundles>("CustomResourcesManagerAssetBundles");
    r.add<LocalizeUIText>("LocalizeUIText");
}
