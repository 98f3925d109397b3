/*
 * Runs each operation of a shared table on the macOS and UWP bridges, with debug mode on and off,
 * and compares the answer and the captured log with the table. Each combination gets a newly made
 * bridge, so no debug flag carries over between cases. A second test checks that the flag starts
 * off and reads back once set.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "BridgeCallTable.h"
#include "platform/render/Screen.h"
#include "sdk/bridge/MacBridge.h"
#include "sdk/bridge/UWPBridge.h"
#include "support/TestWorld.h"

namespace {

using bridgetest::BridgeOp;
using bridgetest::bridgeOps;
using bridgetest::Line;

struct Platform {
    std::string name;
    std::function<std::unique_ptr<QuorEvents::INativeBridge>()> make;
    // Selects this platform's column of a table row, so one loop serves both bridges.
    Line BridgeOp::*line;
};

const Platform kPlatforms[] = {
    {"macOS", [] { return std::make_unique<QuorEvents::MacBridge>(); }, &BridgeOp::mac},
    {"UWP", [] { return std::make_unique<QuorEvents::UWPBridge>(); }, &BridgeOp::uwp},
};

// A text "x" not marked `always` gives {"QuorEvents: x"} in debug mode and an empty list
// otherwise, so silence is checked too.
std::vector<std::string> expectedLines(const Line& line, bool debug) {
    if (line.always) return {line.text};
    if (!debug) return {};
    return {"QuorEvents: " + line.text};
}

// No native call: every query answers its failure result, and the line is the platform's own.
TEST(LoggingBridgeTest, EveryOperationLogsItsLineAndAnswersTheFailureResult) {
    bs::Screen::setOrientation(bs::ScreenOrientation::LandscapeLeft);
    for (const Platform& platform : kPlatforms) {
        for (bool debug : {true, false}) {
            for (const BridgeOp& op : bridgeOps()) {
                SCOPED_TRACE(platform.name + " " + op.name + (debug ? " debug" : ""));
                auto bridge = platform.make();
                bridge->DebugMode(debug);
                bs::test::LogCapture log;

                EXPECT_EQ(op.run(*bridge), op.failure);

                EXPECT_EQ(log.lines(), expectedLines(op.*platform.line, debug));
            }
        }
    }
}

TEST(LoggingBridgeTest, DebugModeIsKeptByTheBridge) {
    for (const Platform& platform : kPlatforms) {
        auto bridge = platform.make();
        EXPECT_FALSE(bridge->DebugMode()) << platform.name;
        bridge->DebugMode(true);
        EXPECT_TRUE(bridge->DebugMode()) << platform.name;
    }
}

}  // namespace
