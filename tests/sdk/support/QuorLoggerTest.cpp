/*
 * Follows a line from the logger to the two places it can reach: the engine log, and the console's
 * static lists. The fixture subscribes to the engine log and records text and level, while the
 * console lists are read directly. Which route fills the lists depends on static switches and on
 * whether the receiver is attached, so the fixture resets these around each test.
 */
#include "sdk/support/QuorLogger.h"

#include <gtest/gtest.h>

#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "sdk/support/QuorLoggerConsole.h"
#include "support/TestWorld.h"

using QuorLogging::QuorLogger;
using QuorLogging::QuorLoggerConsole;

namespace {

struct Line {
    std::string text;
    bs::LogType type;
};

class QuorLoggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset();
        // The pair of this and 0 identifies the subscription, and TearDown must pass the same
        // pair. The callback captures the fixture, so it has to be removed before the fixture is
        // destroyed.
        bs::Log::messageReceived().subscribe(this, 0,
                                             [this](const std::string& m, const std::string&, bs::LogType t) {
                                                 lines.push_back({m, t});
                                             });
    }
    void TearDown() override {
        bs::Log::messageReceived().unsubscribe(this, 0);
        reset();
    }
    // Both custom code flags are cleared because together they open the direct route into the
    // lists, and the editor flag because it affects the text of a line.
    static void reset() {
        QuorLogger::DetachFromEngineLog();
        QuorLoggerConsole::customCodeEnable = false;
        QuorLoggerConsole::customCodeIsInit = false;
        QuorLoggerConsole::logs.reset();
        QuorLoggerConsole::collapsedLogs.reset();
        bs::Application::setIsEditor(false);
    }

    bs::test::LogCapture mute;
    std::vector<Line> lines;
};

// A blank is added when the prefix does not already end in one, so two trailing blanks stay two.
// An empty prefix still gets its blank, whereas a null prefix adds nothing.
TEST_F(QuorLoggerTest, PrefixGetsOneBlank) {
    struct Case {
        const char* prefix;
        const char* expected;
    };
    const Case cases[] = {
        {"QuorEvents:", "QuorEvents: hello"},
        {"QuorEvents: ", "QuorEvents: hello"},
        {"Two  ", "Two  hello"},
        {nullptr, "hello"},
        {"", " hello"},
    };
    for (const Case& c : cases) {
        lines.clear();
        QuorLogger::GetInstance(c.prefix).Log("hello");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].text, c.expected) << (c.prefix ? c.prefix : "null");
    }
}

// Exceptions are written as type name and message, without the logger's prefix, unlike the other
// three levels.
TEST_F(QuorLoggerTest, EachCallWritesAtItsLevel) {
    QuorLogger logger = QuorLogger::GetInstance("P:");
    logger.Log("a");
    logger.LogWarning("b");
    logger.LogError("c");
    logger.LogException(std::runtime_error("boom"));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].type, bs::LogType::Log);
    EXPECT_EQ(lines[1].text, "P: b");
    EXPECT_EQ(lines[1].type, bs::LogType::Warning);
    EXPECT_EQ(lines[2].type, bs::LogType::Error);
    EXPECT_EQ(lines[3].text, "std::runtime_error: boom");
    EXPECT_EQ(lines[3].type, bs::LogType::Exception);
}

// The casts give the null a character pointer type, so the text overloads are called. An empty
// exception_ptr is skipped in the same way, since it holds nothing to describe.
TEST_F(QuorLoggerTest, NullArgumentsWriteNothing) {
    QuorLogger logger = QuorLogger::GetInstance("P:");
    logger.Log(static_cast<const char*>(nullptr));
    logger.LogWarning(static_cast<const char*>(nullptr));
    logger.LogError(static_cast<const char*>(nullptr));
    logger.LogException(std::exception_ptr());
    EXPECT_TRUE(lines.empty());
}

TEST_F(QuorLoggerTest, ExceptionPointerIsWrittenByItsType) {
    QuorLogger::GetInstance("P:").LogException(std::make_exception_ptr(std::out_of_range("index 7")));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "std::out_of_range: index 7");
}

// The direct route is open while customCodeEnable is set and customCodeIsInit is not. No receiver
// is attached here, so the two stored entries can only have come that way, and they carry no stack
// trace. Once customCodeIsInit is set, the third line leaves the size at 2.
TEST_F(QuorLoggerTest, FeedsTheConsoleDirectlyOnlyDuringStartUp) {
    QuorLogger logger = QuorLogger::GetInstance("Countora:");
    logger.Log("before");
    EXPECT_FALSE(QuorLoggerConsole::logs.has_value());

    QuorLoggerConsole::customCodeEnable = true;
    logger.LogWarning("starting");
    logger.LogException(std::logic_error("x"));
    ASSERT_TRUE(QuorLoggerConsole::logs.has_value());
    ASSERT_EQ(QuorLoggerConsole::logs->size(), 2u);
    EXPECT_EQ((*QuorLoggerConsole::logs)[0].message, "Countora: starting");
    EXPECT_EQ((*QuorLoggerConsole::logs)[0].stackTrace, "");
    EXPECT_EQ((*QuorLoggerConsole::logs)[0].type, bs::LogType::Warning);
    EXPECT_EQ((*QuorLoggerConsole::logs)[1].type, bs::LogType::Exception);

    QuorLoggerConsole::customCodeIsInit = true;
    logger.Log("after");
    EXPECT_EQ(QuorLoggerConsole::logs->size(), 2u);
}

// The start-up flags would open the direct route as well, so this proves that an attached receiver
// replaces it instead of doubling each line. The filled stack trace shows which route was taken.
// Attaching twice must not register the receiver twice.
TEST_F(QuorLoggerTest, AttachedReceiverStoresEachLineOnce) {
    QuorLoggerConsole::customCodeEnable = true;
    QuorLogger::AttachToEngineLog();
    QuorLogger::AttachToEngineLog();
    QuorLogger::GetInstance("P:").LogError("broken");
    bs::Log::info("engine line");
    ASSERT_EQ(QuorLoggerConsole::logs->size(), 2u);
    EXPECT_EQ((*QuorLoggerConsole::logs)[0].message, "P: broken");
    EXPECT_FALSE((*QuorLoggerConsole::logs)[0].stackTrace.empty());
    EXPECT_EQ((*QuorLoggerConsole::logs)[1].message, "engine line");
    QuorLogger::DetachFromEngineLog();
    bs::Log::info("not stored");
    EXPECT_EQ(QuorLoggerConsole::logs->size(), 2u);
}

// A stamp needs both the editor flag and the console's useTimestamp. The first line lacks the
// former and the last lacks the latter, so just the middle one is stamped, ahead of the prefix.
TEST_F(QuorLoggerTest, EditorLinesAreStampedWhenTheConsoleAsks) {
    bs::test::TestWorld world;
    QuorLoggerConsole& console = world.create("QuorLogger").addComponent<QuorLoggerConsole>();
    console.useTimestamp = true;
    world.step();
    ASSERT_EQ(QuorLoggerConsole::Instance.get(), &console);
    QuorLogger logger = QuorLogger::GetInstance("QuorEvents:");

    // Removes lines written while the world started, so the indexes below match the three calls.
    lines.clear();
    logger.Log("not in the editor");
    bs::Application::setIsEditor(true);
    logger.Log("stamped");
    console.useTimestamp = false;
    logger.Log("switch off");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "QuorEvents: not in the editor");
    EXPECT_TRUE(std::regex_match(lines[1].text,
                                 std::regex(R"(\[\d\d/\d\d/\d{4} \d\d:\d\d:\d\d\] QuorEvents: stamped)")))
        << lines[1].text;
    EXPECT_EQ(lines[2].text, "QuorEvents: switch off");
}

}  // namespace
