/*
 * Turns a share request into clipboard text and an answer for the sharing listeners. share()
 * checks the network, the parameters, the text, the scripted result and the clipboard in that
 * order, and the first one that stops it decides the answer.
 */
#include "DesktopSharing.h"

#include <algorithm>
#include <exception>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace bs {
namespace {

// The answer echoes text that came from the caller, which need not be valid UTF-8.
std::string dumpLenient(const nlohmann::json& j) {
    // The replace handler puts U+FFFD in place of invalid bytes, where the default handler would
    // throw.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

DesktopSharing::DesktopSharing(DesktopPluginScript::Sharing script, DesktopListeners& listeners)
    : script_(std::move(script)), listeners_(listeners) {}

std::string DesktopSharing::socialNetworksJson() const { return dumpLenient(nlohmann::json(script_.networks)); }

std::string DesktopSharing::shareText(const Parameters& parameters) {
    std::string text;
    for (const char* key : {"title", "text", "url"}) {
        // When a key occurs twice, the first entry is the one used.
        auto it = std::find_if(parameters.begin(), parameters.end(), [&](const auto& p) { return p.first == key; });
        if (it == parameters.end() || it->second.empty()) continue;
        if (!text.empty()) text += ' ';
        text += it->second;
    }
    if (!text.empty()) return text;
    // Reached when title, text and url are all absent or empty: msg "Hello" and tag "ships" give
    // "Hello ships".
    for (const auto& [key, value] : parameters) {
        if (value.empty()) continue;
        if (!text.empty()) text += ' ';
        text += value;
    }
    return text;
}

void DesktopSharing::answer(const std::string& network, const char* result, const std::string& errorText) {
    nlohmann::json j{{"network", network}, {"result", result}, {"errorText", errorText}};
    listeners_.sendToKind("sharing", "onShareHandler", dumpLenient(j));
}

void DesktopSharing::share(const std::string& network, const Parameters* parameters) {
    if (std::find(script_.networks.begin(), script_.networks.end(), network) == script_.networks.end())
        return answer(network, "error", "unknown network");
    if (!parameters) return answer(network, "error", "no parameters");
    std::string text = shareText(*parameters);
    if (text.empty()) return answer(network, "error", "nothing to share");
    // Scripted outcomes come after the input checks, so bad input gets its own error even when the
    // script cancels, and they leave the clipboard untouched.
    if (script_.result == "canceled") return answer(network, "canceled", "");
    if (script_.result == "error") return answer(network, "error", "sharing failed");
    // Calling an empty std::function would throw std::bad_function_call.
    if (!clipboard_) return answer(network, "error", "no clipboard");
    bool copied = false;
    try {
        // If the hook throws a std::exception, copied stays false and the caller gets the same
        // error answer as for a refusal.
        copied = clipboard_(text);
    } catch (const std::exception& e) {
        Log::error(std::string("Desktop plugin: the clipboard failed: ") + e.what());
    }
    if (!copied) return answer(network, "error", "the clipboard did not take the text");
    answer(network, "complete", "");
}

}  // namespace bs
