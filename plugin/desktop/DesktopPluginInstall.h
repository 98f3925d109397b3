#pragma once

#include <memory>

#include "DesktopPlugin.h"
#include "DesktopPluginOptions.h"

namespace bs {

class Engine;
class InProcessJavaRuntime;

// Puts the substitute plugin behind the Java classes com.kelvo.events.Event and
// com.kelvo.analytics.EventGenerator of the runtime (every static method, with the signatures the
// game's bridges call), and adds the engine module that advances its clock by each frame's unscaled
// delta. Plugin messages go through the runtime's post(), so the host points the runtime's sink at
// Engine::postMessage; the runtime must outlive the plugin. Installing again replaces the plugin: the classes and the module then serve
// the new one.
//
// The engine keeps the plugin alive through its module; once the engine is gone, calls into the
// classes fail with java.lang.IllegalStateException until the plugin is installed again.
std::shared_ptr<DesktopPlugin> installDesktopPlugin(Engine& engine, InProcessJavaRuntime& runtime,
                                                    const DesktopPluginOptions& options);

// The script path the options lead to: the option, else $BROADSIDE_PLUGIN_SCRIPT, else
// <content dir>/plugin/desktop.json.
std::string desktopPluginScriptPath(const Engine& engine, const DesktopPluginOptions& options);

}  // namespace bs
