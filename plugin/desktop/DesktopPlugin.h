#pragma once

#include <map>
#include <memory>
#include <string>

#include "DesktopAds.h"
#include "DesktopAnalyticsQueue.h"
#include "DesktopInternetCheck.h"
#include "DesktopListeners.h"
#include "DesktopPluginScript.h"
#include "DesktopPolicy.h"
#include "DesktopSharing.h"
#include "platform/storage/SettingsStore.h"

namespace bs {

// The substitute native plugin for desktop play: ads, consent, connectivity, sharing and analytics as
// a real plugin would do them, driven by its own clock (advance(), the frame's unscaled delta) so that
// everything it does follows the engine's frames. Answers leave as plugin messages through `post`.
//
// Its state lives in the data dir: "desktop_plugin.sqlite3" (consent answers, the ads switch) and
// "desktop_analytics.sqlite3" (the analytics queue).
class DesktopPlugin {
public:
    DesktopPlugin(DesktopPluginScript script, const std::string& dataDir, bool headless, DesktopPost post);
    ~DesktopPlugin();
    DesktopPlugin(const DesktopPlugin&) = delete;
    DesktopPlugin& operator=(const DesktopPlugin&) = delete;

    // Seconds; a negative, NaN or infinite step counts as none.
    void advance(double seconds);
    double clock() const { return clock_; }
    bool headless() const { return headless_; }
    const DesktopPluginScript& script() const { return script_; }

    bool addAdListener(const std::string& object, const std::string& kind);
    bool removeAdListener(const std::string& object, const std::string& kind);
    bool setInterstitialListener(const std::string& object);
    void removeInterstitialListener() { listeners_.removeInterstitialListener(); }

    DesktopAds& ads() { return ads_; }
    DesktopPolicy& policy() { return policy_; }
    DesktopInternetCheck& internet() { return internet_; }
    DesktopSharing& sharing() { return sharing_; }
    DesktopAnalyticsQueue& analytics() { return analytics_; }
    const DesktopListeners& listeners() const { return listeners_; }

    // One analytics call: the Java method's name and its arguments as a JSON object. A timed event's
    // end row carries "duration" (plugin seconds) when its start was seen in this session.
    void recordEvent(const std::string& method, const std::string& parametersJson);
    void startTimedEvent(const std::string& name) { timedEvents_[name] = clock_; }
    // Seconds since the timed event started, or a negative number when it never did.
    double endTimedEvent(const std::string& name);

    static constexpr const char* kStoreFile = "desktop_plugin.sqlite3";
    static constexpr const char* kAnalyticsFile = "desktop_analytics.sqlite3";

private:
    DesktopPluginScript script_;
    bool headless_;
    double clock_ = 0;
    DesktopListeners listeners_;
    SettingsStore store_;
    DesktopAds ads_;
    DesktopPolicy policy_;
    DesktopInternetCheck internet_;
    DesktopSharing sharing_;
    DesktopAnalyticsQueue analytics_;
    std::map<std::string, double> timedEvents_;
};

}  // namespace bs
