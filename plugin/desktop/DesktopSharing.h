#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "DesktopListeners.h"
#include "DesktopPluginScript.h"

namespace bs {

// Sharing on the desktop: the text of the share goes to the clipboard through a hook the host sets
// (the window host puts it on the system clipboard). The answer goes to the sharing listeners as
// onShareHandler {"network": ..., "result": "complete" | "canceled" | "error", "errorText": ...}.
class DesktopSharing {
public:
    // Returns false when the clipboard would not take the text.
    using ClipboardHook = std::function<bool(const std::string& text)>;
    using Parameters = std::vector<std::pair<std::string, std::string>>;

    DesktopSharing(DesktopPluginScript::Sharing script, DesktopListeners& listeners);

    void setClipboardHook(ClipboardHook hook) { clipboard_ = std::move(hook); }

    // The script's networks as a JSON array text.
    std::string socialNetworksJson() const;

    // The shared text is "title", "text" and "url" (those present, in that order) joined by spaces; a
    // map with none of them shares all its values in order.
    // `parameters` is null when the caller passed no map.
    void share(const std::string& network, const Parameters* parameters);

    static std::string shareText(const Parameters& parameters);

private:
    void answer(const std::string& network, const char* result, const std::string& errorText);

    DesktopPluginScript::Sharing script_;
    DesktopListeners& listeners_;
    ClipboardHook clipboard_;
};

}  // namespace bs
