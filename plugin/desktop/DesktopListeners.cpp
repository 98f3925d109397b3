/*
 * Keeps an ordered list of object names per kind, plus a separate slot for one interstitial
 * listener, and turns a send to a kind into one post per object on its list. add() is the gate: it
 * stores names only for known kinds, so the lookups and sends take an unlisted kind to mean no
 * listeners. Sends end in send(), which does nothing without a post function.
 */
#include "DesktopListeners.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace bs {

bool DesktopListeners::isKnownKind(std::string_view kind) {
    static constexpr std::string_view kinds[] = {"banner",  "interstitial", "video", "rewardedVideo",
                                                 "sharing", "internet",     "policy"};
    return std::find(std::begin(kinds), std::end(kinds), kind) != std::end(kinds);
}

bool DesktopListeners::add(const std::string& object, const std::string& kind) {
    // Checked before byKind_[kind] below, which would create an entry for an unknown kind.
    if (object.empty() || !isKnownKind(kind)) {
        Log::warning("Desktop plugin: no listener added for object \"" + object + "\" and kind \"" + kind + "\"");
        return false;
    }
    auto& list = byKind_[kind];
    // A repeat keeps its first place in the sending order and still returns true.
    if (std::find(list.begin(), list.end(), object) == list.end()) list.push_back(object);
    return true;
}

bool DesktopListeners::remove(const std::string& object, const std::string& kind) {
    auto it = byKind_.find(kind);
    if (it == byKind_.end()) return false;
    auto pos = std::find(it->second.begin(), it->second.end(), object);
    if (pos == it->second.end()) return false;
    // The emptied list stays in the map, so has() must test for emptiness too.
    it->second.erase(pos);
    return true;
}

bool DesktopListeners::has(const std::string& kind) const {
    auto it = byKind_.find(kind);
    return it != byKind_.end() && !it->second.empty();
}

bool DesktopListeners::contains(const std::string& object, const std::string& kind) const {
    auto it = byKind_.find(kind);
    return it != byKind_.end() && std::find(it->second.begin(), it->second.end(), object) != it->second.end();
}

bool DesktopListeners::setInterstitialListener(const std::string& object) {
    // A refused empty name leaves the earlier listener in place.
    if (object.empty()) return false;
    interstitialListener_ = object;
    return true;
}

void DesktopListeners::sendToKind(const std::string& kind, const std::string& handler,
                                  const std::string& argument) const {
    auto it = byKind_.find(kind);
    if (it == byKind_.end()) return;
    // Copied: a sink that delivers at once may re-enter the plugin and change the registrations.
    std::vector<std::string> objects = it->second;
    for (const std::string& object : objects) send(object, handler, argument);
}

void DesktopListeners::sendToInterstitialListener(const std::string& handler) const {
    if (!interstitialListener_.empty()) send(interstitialListener_, handler, {});
}

void DesktopListeners::send(const std::string& object, const std::string& handler, const std::string& argument) const {
    if (post_) post_(object, handler, argument);
}

}  // namespace bs
