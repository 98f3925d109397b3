/*
 * Owns the plugin's parts, routes their answers to registered objects and moves them on by one
 * clock. advance() steps ads, policy and internet checks in that order; analytics rows and timed
 * events read the clock as it stands. The parts are built in the header's order, because the
 * script, listeners and store must exist before they are handed on.
 */
#include "DesktopPlugin.h"

#include <cmath>
#include <filesystem>
#include <system_error>

namespace bs {
namespace {

std::string inDataDir(const std::string& dataDir, const char* file) {
    std::error_code ec;
    // The folder is made before a store opens its file there; with ec a failure does not throw.
    std::filesystem::create_directories(dataDir, ec);
    return (std::filesystem::path(dataDir) / file).string();
}

}  // namespace

DesktopPlugin::DesktopPlugin(DesktopPluginScript script, const std::string& dataDir, bool headless, DesktopPost post)
    : script_(std::move(script)),
      headless_(headless),
      listeners_(std::move(post)),
      store_(inDataDir(dataDir, kStoreFile)),
      ads_(script_, listeners_, store_, headless),
      policy_(script_.policy, listeners_, store_, headless),
      internet_(script_.internet,
                [this](bool connected) {
                    listeners_.sendToKind("internet", "onInternetConnection", connected ? "true" : "false");
                }),
      sharing_(script_.sharing, listeners_),
      analytics_(inDataDir(dataDir, kAnalyticsFile)) {}

DesktopPlugin::~DesktopPlugin() = default;

void DesktopPlugin::advance(double seconds) {
    // A NaN would stay in the clock for good, and a negative step could make durations negative.
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    clock_ += seconds;
    ads_.advance(seconds);
    policy_.advance(seconds);
    internet_.advance(seconds);
}

bool DesktopPlugin::addAdListener(const std::string& object, const std::string& kind) {
    // Asked before add(), which returns true for a repeat as well; listenerAdded() must run only
    // for a new registration.
    bool known = listeners_.contains(object, kind);
    if (!listeners_.add(object, kind)) return false;
    if (known) return true;
    ads_.listenerAdded(kind, object);
    if (kind == "policy") policy_.listenerAdded(object);
    return true;
}

bool DesktopPlugin::removeAdListener(const std::string& object, const std::string& kind) {
    return listeners_.remove(object, kind);
}

bool DesktopPlugin::setInterstitialListener(const std::string& object) {
    return listeners_.setInterstitialListener(object);
}

void DesktopPlugin::recordEvent(const std::string& method, const std::string& parametersJson) {
    analytics_.append(method, parametersJson, clock_);
}

double DesktopPlugin::endTimedEvent(const std::string& name) {
    auto it = timedEvents_.find(name);
    if (it == timedEvents_.end()) return -1;
    double duration = clock_ - it->second;
    // Erased, so a second end returns -1; started at 12.5 and ended at 20, the first returns 7.5.
    timedEvents_.erase(it);
    return duration;
}

}  // namespace bs
