#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace bs {

// Sends one plugin message: object name, handler name, one text argument.
using DesktopPost = std::function<void(const std::string& object, const std::string& handler,
                                       const std::string& argument)>;

// Who asked to hear what. Answers go only to registered objects: the listeners of an ad kind, the one
// interstitial listener, and the objects that gave their own handler name (cross clicks).
class DesktopListeners {
public:
    explicit DesktopListeners(DesktopPost post) : post_(std::move(post)) {}

    // "banner", "interstitial", "video", "rewardedVideo", "sharing", "internet", "policy".
    static bool isKnownKind(std::string_view kind);

    // False for an empty object name or an unknown kind; adding twice keeps one registration.
    bool add(const std::string& object, const std::string& kind);
    bool remove(const std::string& object, const std::string& kind);
    bool has(const std::string& kind) const;
    bool contains(const std::string& object, const std::string& kind) const;

    bool setInterstitialListener(const std::string& object);
    void removeInterstitialListener() { interstitialListener_.clear(); }
    const std::string& interstitialListener() const { return interstitialListener_; }

    // To every listener of the kind, in the order they registered.
    void sendToKind(const std::string& kind, const std::string& handler, const std::string& argument) const;
    // To the interstitial listener, if there is one.
    void sendToInterstitialListener(const std::string& handler) const;
    void send(const std::string& object, const std::string& handler, const std::string& argument) const;

private:
    DesktopPost post_;
    std::map<std::string, std::vector<std::string>, std::less<>> byKind_;
    std::string interstitialListener_;
};

}  // namespace bs
