/*
 * Adds Countora::EventManager to the type registry as "EventManager"; repeat calls return early.
 */
#include "analytics/AnalyticsTypes.h"

#include "analytics/EventManager.h"
#include "platform/core/TypeRegistry.h"

void registerAnalyticsTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    bs::TypeRegistry::instance().add<Countora::EventManager>("EventManager");
}
