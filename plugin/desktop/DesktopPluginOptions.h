#pragma once

#include <string>

namespace bs {

struct DesktopPluginOptions {
    // The script; empty: $BROADSIDE_PLUGIN_SCRIPT if set, else <content dir>/plugin/desktop.json.
    std::string scriptPath;
    // Where consent, the ads switch and the analytics queue are kept; empty: the engine's data dir.
    std::string dataDir;
    // With no one to draw them, ad overlays close themselves when their countdown ends and consent
    // dialogs are answered from the script.
    bool headless = false;
};

}  // namespace bs
