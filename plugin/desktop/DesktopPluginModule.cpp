/*
 * Steps the plugin from sampleInput(), doing nothing when none is set.
 */
#include "DesktopPluginModule.h"

#include "DesktopPlugin.h"
#include "platform/core/Time.h"

namespace bs {

void DesktopPluginModule::sampleInput() {
    if (plugin_) plugin_->advance(Time::unscaledDeltaTime());
}

}  // namespace bs
