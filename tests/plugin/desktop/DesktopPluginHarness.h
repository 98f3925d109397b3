#pragma once

#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "desktop/DesktopPluginInstall.h"
#include "platform/java/InProcessJavaRuntime.h"
#include "support/TestWorld.h"

namespace bs::test {

struct Delivered {
    std::string object, handler, argument;
    bool operator==(const Delivered&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Delivered& d);

// A test engine with the desktop plugin installed on an in-process runtime whose messages go through
// Engine::postMessage, as in the game. Receivers are scene objects that keep what they were sent, in
// the order the engine delivered it. Frames are 1/8 s, so scripted delays add up exactly.
class DesktopPluginHarness {
public:
    static constexpr float kFrame = 0.125f;

    explicit DesktopPluginHarness(const std::string& scriptJson, bool headless = true);
    ~DesktopPluginHarness();

    // Writes the script into the data dir and installs a fresh plugin.
    void install(const std::string& scriptJson, bool headless = true);
    // A new process on the same data dir: the engine restarts and the plugin is installed again.
    void restart();

    JavaValue call(const std::string& cls, const std::string& method, JavaType result,
                   std::vector<JavaValue> args = {});
    JavaValue event(const std::string& method, JavaType result, std::vector<JavaValue> args = {}) {
        return call("com.kelvo.events.Event", method, result, std::move(args));
    }
    void generator(const std::string& method, std::vector<JavaValue> args) {
        call("com.kelvo.analytics.EventGenerator", method, JavaType::Void, std::move(args));
    }
    bool ask(const std::string& method) { return event(method, JavaType::Boolean).boolean; }
    int askInt(const std::string& method) { return event(method, JavaType::Int).integer; }
    std::string askText(const std::string& method) { return event(method, JavaType::String).string; }

    // A java.util.HashMap of the runtime holding the entries, in order.
    JavaValue map(const std::vector<std::pair<std::string, std::string>>& entries);

    // Creates the receiving object (once) and registers it for the kind through addAdListener.
    bool listen(const std::string& object, const std::string& kind);
    // A scene object that records what it is sent, without registering anything.
    void receiver(const std::string& object);

    void run(float seconds) { world->runSeconds(seconds); }
    template <class P>
    bool runUntil(P&& p, float seconds) { return world->runUntil(std::forward<P>(p), seconds); }

    // Everything delivered since the last take.
    std::vector<Delivered> take();
    // The arguments of the messages with this handler since the last take; the others are dropped.
    std::vector<std::string> takeArgs(const std::string& handler);

    // For work on other threads (HTTP probes): frames with a short real pause between them, until the
    // predicate holds or `realSeconds` of wall time passed.
    template <class P>
    bool runUntilReal(P&& p, double realSeconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (std::chrono::steady_clock::now() < end) {
            if (p()) return true;
            world->step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return p();
    }

    std::unique_ptr<TestWorld> world;
    InProcessJavaRuntime runtime;
    std::shared_ptr<DesktopPlugin> plugin;
    std::string scriptPath;

private:
    std::vector<std::string> receivers_;
    std::shared_ptr<std::vector<Delivered>> delivered_ = std::make_shared<std::vector<Delivered>>();
};

}  // namespace bs::test
