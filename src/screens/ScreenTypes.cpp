#include "screens/ScreenTypes.h"

#include "platform/core/TypeRegistry.h"
#include "screens/LoadSceneButton.h"

void registerScreenTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    bs::TypeRegistry::instance().add<LoadSceneButton>("LoadSceneButton");
}
