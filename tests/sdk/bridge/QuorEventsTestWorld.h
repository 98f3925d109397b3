#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/java/JavaRuntime.h"
#include "platform/render/Screen.h"
#include "platform/scene/SceneManager.h"
#include "sdk/bridge/Ad.h"
#include "sdk/bridge/BridgeTypes.h"
#include "sdk/bridge/Internet.h"
#include "sdk/bridge/NativeBridge.h"
#include "sdk/bridge/PauseController.h"
#include "sdk/bridge/Policy.h"
#include "sdk/bridge/QuorEvents.h"
#include "sdk/bridge/Sharing.h"
#include "sdk/support/QuorBuildParamsInside.h"
#include "sdk/support/QuorParseJsonConfig.h"
#include "sdk/support/QuorProjectInfoInside.h"
#include "support/TestWorld.h"
#include "support/java/JavaTestPlugin.h"

namespace sdktest {

using Core = QuorEvents::QuorEvents;
using bs::test::RecordedArg;
using bs::test::RecordedCall;

inline void resetSdk() {
    Core::ResetStatics();
    QuorEvents::Ad::reset();
    QuorEvents::Policy::reset();
    QuorEvents::Internet::reset();
    QuorEvents::Sharing::reset();
    QuorEvents::PauseController::reset();
    QuorConfigsParser::QuorConfigFiles::ResetState();
    QuorConfigsParser::QuorBuildParamsInside::Reset();
    QuorConfigsParser::QuorProjectInfoInside::Reset();
    QuorConfigsParser::QuorParseJsonConfig::instance.reset();
}

inline RecordedCall eventCall(std::string method, std::vector<RecordedArg> args = {}) {
    return {"com.kelvo.events.Event", std::move(method), std::move(args)};
}

inline std::vector<std::string> methodsOf(const std::vector<RecordedCall>& calls) {
    std::vector<std::string> out;
    for (const RecordedCall& c : calls) out.push_back(c.method);
    return out;
}

// A fresh engine with the recording plugin behind the Android bridge path, its messages delivered
// through Engine::postMessage, the SDK's statics as in a new process, and stand-in scenes (plain
// files) for the build list's names so that scene changes need no game content.
class QuorEventsWorld {
public:
    explicit QuorEventsWorld(const std::string& runtimeKind = "in-process") {
        resetSdk();
        QuorEvents::registerBridgeTypes();
        rt_ = &bs::test::testJavaRuntime(runtimeKind);
        bs::JavaRuntime::setCurrent(rt_);
        // The engine of the moment: a test may restart it.
        rt_->setMessageSink(
            [](const std::string& object, const std::string& method, const std::string& argument) {
                if (bs::Engine::exists()) bs::Engine::current().postMessage(object, method, argument);
            });
        previousBridge_ = QuorEvents::NativeBridge::install(nullptr);
        previousSize_ = {bs::Screen::width(), bs::Screen::height()};
        previousOrientation_ = bs::Screen::orientation();
        bs::Screen::setSize(1080, 1920);
        for (const char* name : {"SceneCustomCode", "loading", "Menu", "Game", "Shop"}) addScene(name, false);
        addScene("Marked", true);
        // The app starts in the start-up scene.
        bs::SceneManager::loadSceneNow("SceneCustomCode");
    }
    ~QuorEventsWorld() {
        bs::test::awaitJavaThreads(*rt_);
        rt_->setMessageSink({});
        bs::test::resetPlugin(*rt_);
        QuorEvents::NativeBridge::install(std::move(previousBridge_));
        bs::JavaRuntime::setCurrent(nullptr);
        bs::Screen::setSize(previousSize_.first, previousSize_.second);
        bs::Screen::setOrientation(previousOrientation_);
        bs::Time::setTimeScale(1);
        resetSdk();
    }
    QuorEventsWorld(const QuorEventsWorld&) = delete;
    QuorEventsWorld& operator=(const QuorEventsWorld&) = delete;

    bs::JavaRuntime& runtime() { return *rt_; }
    std::vector<RecordedCall> takeCalls() { return bs::test::takeCalls(*rt_); }

    // A stand-in scene: one plain object, plus the suppressing marker when asked.
    void addScene(const std::string& name, bool marked) {
        const std::string path = world.dataDir() + "/" + name + ".scene.json";
        std::ofstream(path)
            << (marked ? R"({"objects": [{"name": "Ground"}, {"name": "NoNewSceneInterstitial"}]})"
                       : R"({"objects": [{"name": "Ground"}]})");
        bs::SceneManager::registerExternalScene(name, path);
    }
    // Loads the scene now and runs the frame that sees it.
    void enter(const std::string& name) {
        bs::SceneManager::loadScene(name);
        world.step();
    }

    // The SDK core as the start-up host makes it, before any frame ran.
    Core& create(const std::string& objectName = "QuorEvents") {
        bs::GameObject& go = world.create(objectName);
        return go.addComponent<Core>();
    }
    // Creates the core and runs the frame in which the configuration is read and the plugin loads.
    Core& start(const std::string& objectName = "QuorEvents") {
        Core& core = create(objectName);
        world.step();
        return core;
    }

    bs::test::TestWorld world;
    bs::test::LogCapture log;

private:
    bs::JavaRuntime* rt_ = nullptr;
    std::unique_ptr<QuorEvents::INativeBridge> previousBridge_;
    std::pair<int, int> previousSize_;
    bs::ScreenOrientation previousOrientation_{};
};

}  // namespace sdktest
