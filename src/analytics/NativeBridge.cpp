/*
 * Passes analytics calls to a single process-wide bridge. Each event call wraps itself in a lambda
 * and hands it to forward, which gets the bridge from nativeBridge, skips the call when there is
 * none, and logs what the bridge throws instead of letting it reach the game. The slot holds both
 * the bridge and the fact that a choice was made, and Install and Reset change the two together.
 */
#include "analytics/NativeBridge.h"

#include "analytics/AndroidBridge.h"
#include "analytics/MacBridge.h"
#include "analytics/UWPBridge.h"
#include "platform/core/Application.h"
#include "sdk/support/QuorLogger.h"

#include <exception>
#include <stdexcept>

namespace Countora {

namespace {

// A null bridge is a valid choice, so chosen tells a platform without a bridge from one not yet
// asked about.
struct BridgeSlot {
    std::unique_ptr<INativeBridge> bridge;
    bool chosen = false;
};

BridgeSlot& slot() {
    static BridgeSlot s;
    return s;
}

std::unique_ptr<INativeBridge> bridgeForPlatform(bs::RuntimePlatform platform) {
    // A platform left out of this list gets null and so sends nothing, without an error or a log
    // line.
    switch (platform) {
        case bs::RuntimePlatform::Android:
        case bs::RuntimePlatform::LinuxPlayer:
        case bs::RuntimePlatform::LinuxEditor:
        case bs::RuntimePlatform::WindowsPlayer:
            return std::make_unique<AndroidBridge>();
        case bs::RuntimePlatform::OSXPlayer:
            return std::make_unique<MacBridge>();
        case bs::RuntimePlatform::WSAPlayerX64:
            return std::make_unique<UWPBridge>();
        default:
            return nullptr;
    }
}

// The platform bridges catch their own failures; this also holds for an installed one that does not.
template <class F>
void forward(F&& f) {
    INativeBridge* b = NativeBridge::nativeBridge();
    if (b == nullptr) return;
    try {
        f(*b);
    } catch (const std::exception& e) {
        QuorLogging::QuorLogger::GetInstance("Countora: ").LogException(e);
    } catch (...) {
        // LogException is given a std::exception, so a thrown value of another type, such as an
        // int, is reported through a runtime_error made here.
        QuorLogging::QuorLogger::GetInstance("Countora: ")
            .LogException(std::runtime_error("unknown bridge failure"));
    }
}

}  // namespace

INativeBridge* NativeBridge::nativeBridge() {
    BridgeSlot& s = slot();
    // The flag is set only after the bridge is made: if making it throws, the next call tries
    // again. The slot keeps ownership, so the returned pointer is good only until Install or
    // Reset.
    if (!s.chosen) {
        s.bridge = bridgeForPlatform(bs::Application::platform());
        s.chosen = true;
    }
    return s.bridge.get();
}

void NativeBridge::Install(std::unique_ptr<INativeBridge> bridge) {
    // Marking the slot as chosen even for null is what stops nativeBridge from making the
    // platform's own bridge on the next call.
    slot().bridge = std::move(bridge);
    slot().chosen = true;
}

void NativeBridge::Reset() {
    // State held in the old bridge goes with it: a new UWPBridge starts with debug mode off, so
    // SetDebugMode has to be called again.
    slot().bridge.reset();
    slot().chosen = false;
}

void NativeBridge::SetDebugMode(bool debugMode) {
    // Capturing by reference works here and below because forward runs the lambda before it
    // returns.
    forward([&](INativeBridge& b) { b.SetDebugMode(debugMode); });
}
void NativeBridge::StartApp() {
    forward([](INativeBridge& b) { b.StartApp(); });
}
void NativeBridge::PauseApp() {
    forward([](INativeBridge& b) { b.PauseApp(); });
}
void NativeBridge::ResumeApp() {
    forward([](INativeBridge& b) { b.StartApp(); });
}
void NativeBridge::StartScene(int sceneID, const std::string& sceneName) {
    forward([&](INativeBridge& b) { b.StartScene(sceneID, sceneName); });
}
void NativeBridge::ButtonClick(const std::string& buttonName) {
    forward([&](INativeBridge& b) { b.ButtonClick(buttonName); });
}
void NativeBridge::GameOver(const std::string& mode) {
    forward([&](INativeBridge& b) { b.GameOver(mode); });
}
void NativeBridge::LootAppend(const std::string& name, int volume) {
    forward([&](INativeBridge& b) { b.LootAppend(name, volume); });
}
void NativeBridge::LootConsume(const std::string& name, int volume, const std::string& target) {
    forward([&](INativeBridge& b) { b.LootConsume(name, volume, target); });
}
void NativeBridge::StartLevel(const std::string& name, const std::string& mode) {
    forward([&](INativeBridge& b) { b.StartLevel(name, mode); });
}
void NativeBridge::LevelWin(const std::string& name, const std::string& mode) {
    forward([&](INativeBridge& b) { b.LevelWin(name, mode); });
}
void NativeBridge::LevelLose(const std::string& name, const std::string& mode) {
    forward([&](INativeBridge& b) { b.LevelLose(name, mode); });
}
void NativeBridge::LogEvent(const std::string& logEventName) {
    forward([&](INativeBridge& b) { b.LogEvent(logEventName); });
}
// The data goes on as it is; turning it into JSON is left to the bridge, which may skip that work,
// as UWPBridge does with debug mode off.
void NativeBridge::LogEvent(const std::string& logEventName, const EventData& data) {
    forward([&](INativeBridge& b) { b.LogEvent(logEventName, data); });
}
void NativeBridge::LogTimedEvent(const std::string& timedEventName) {
    forward([&](INativeBridge& b) { b.LogTimedEvent(timedEventName); });
}
void NativeBridge::LogTimedEvent(const std::string& timedEventName, const EventData& data) {
    forward([&](INativeBridge& b) { b.LogTimedEvent(timedEventName, data); });
}
void NativeBridge::EndTimedEvent(const std::string& timedEventName) {
    forward([&](INativeBridge& b) { b.EndTimedEvent(timedEventName); });
}
void NativeBridge::SetCustomData(const EventData& data) {
    forward([&](INativeBridge& b) { b.SetCustomData(data); });
}

}  // namespace Countora
