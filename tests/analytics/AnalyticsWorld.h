#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RecordingBridge.h"
#include "analytics/AndroidBridge.h"
#include "analytics/EventManager.h"
#include "analytics/NamedStaticValues.h"
#include "analytics/NativeBridge.h"
#include "platform/core/Time.h"
#include "platform/net/StreamingData.h"
#include "platform/render/Screen.h"
#include "sdk/support/QuorConfigFiles.h"
#include "support/TestWorld.h"

namespace analytics_test {

// A fresh engine with the configuration files in a private streaming folder (the build's payment
// channel chosen per test), the analytics statics of a new process and a recording bridge installed.
template <class Base>
class AnalyticsWorldOf : public Base {
protected:
    explicit AnalyticsWorldOf(const std::string& payment = "google") {
        bs::Screen::setSize(1080, 1920);
        reset();
        streaming = std::filesystem::path(world.dataDir()) / "StreamingAssets";
        std::filesystem::create_directories(streaming);
        writeBuilds(payment);
        std::ofstream(streaming / "quor_project.txt")
            << R"({"project_info": {"available_languages": ["EN"], "banner_method": "none",
                  "banner_position": {"x": "center", "y": "bottom"}, "orientation": "p", "resolutions": []}})";
        bs::StreamingData::setPath(streaming.string());
        Countora::NativeBridge::Install(std::make_unique<RecordingBridge>(calls));
    }
    ~AnalyticsWorldOf() override {
        reset();
        bs::StreamingData::resetPath();
        bs::Time::setTimeScale(1);
        bs::Screen::setSize(previous[0], previous[1]);
    }

    static void reset() {
        Countora::EventManager::ResetStatics();
        Countora::NativeBridge::Reset();
        Countora::AndroidBridge::ResetStatics();
        bs::JavaRuntime::setCurrent(nullptr);
        Countora::NamedStaticValues::Clear();
        QuorConfigsParser::QuorConfigFiles::ResetState();
    }

    void writeBuilds(const std::string& payment) {
        std::ofstream(streaming / "quor_builds.txt")
            << R"({"build_params": [{"bundle": "com.test", "innerID": "t", "platform": "android",
                  "language": ["EN"], "payment": ")"
            << payment << R"(", "has_banner": false, "build_type": "release"}]})";
    }

    // A manager on an object named "Countora", as the start-up host makes it, run until the
    // configuration has been read (two frames: the reader it creates starts in the next one).
    Countora::EventManager& addManager(const std::string& objectName = "Countora") {
        auto& m = world.create(objectName).addComponent<Countora::EventManager>();
        world.runFrames(2);
        return m;
    }
    // The calls since the last take.
    std::vector<std::string> take() {
        std::vector<std::string> out = std::move(calls);
        calls.clear();
        return out;
    }

    std::vector<std::string> calls;
    bs::test::LogCapture log;
    bs::test::TestWorld world;
    std::filesystem::path streaming;
    const int previous[2] = {bs::Screen::width(), bs::Screen::height()};
};

using AnalyticsWorld = AnalyticsWorldOf<testing::Test>;

}  // namespace analytics_test
