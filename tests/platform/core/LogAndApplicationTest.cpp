/*
 * Exercises the engine log and the static Application state as a game would see them. The log
 * tests subscribe a member function to the message event, write at several severities, then
 * compare what arrived with what reached the log file in the test world's data directory. The
 * remaining tests set values on Application or send notices through the engine and read the result
 * back. Because that state is static rather than held by a world, some tests end by putting back
 * what they changed.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "support/TestWorld.h"

namespace bs {
namespace {

struct Entry {
    std::string message, trace;
    LogType type;
};

// The signature of on has to match the message event: text, trace, kind. Each delivery is stored,
// so order and count can be checked afterwards.
struct Subscriber {
    std::vector<Entry> got;
    void on(const std::string& m, const std::string& t, LogType k) { got.push_back({m, t, k}); }
};

TEST(EngineLog, ReachesSubscribersWithKindAndTraceAndThePlayerLog) {
    test::TestWorld world;
    test::LogCapture quiet;
    Subscriber s;
    Log::messageReceived().subscribe(&s, &Subscriber::on);
    Log::info("hello");
    Log::warning("careful");
    Log::error("broken");
    Log::exception("thrown");
    // Unsubscribing before the last message keeps the count at four while the file still receives
    // "after". It also removes the pointer to the local s before s goes out of scope.
    Log::messageReceived().unsubscribe(&s, &Subscriber::on);
    Log::info("after");
    ASSERT_EQ(s.got.size(), 4u);
    EXPECT_EQ(s.got[0].type, LogType::Log);
    EXPECT_EQ(s.got[1].type, LogType::Warning);
    EXPECT_EQ(s.got[2].type, LogType::Error);
    EXPECT_EQ(s.got[3].type, LogType::Exception);
    EXPECT_EQ(s.got[2].message, "broken");
    EXPECT_FALSE(s.got[2].trace.empty());
    // The world is still alive here, so the lines must already be in the file and not wait in a
    // buffer for shutdown.
    std::ifstream in(world.dataDir() + "/player.log");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("hello\n"), std::string::npos);
    EXPECT_NE(text.str().find("Error: broken\n"), std::string::npos);
    EXPECT_NE(text.str().find("after\n"), std::string::npos);
}

struct Reentrant {
    int calls = 0;
    void on(const std::string&, const std::string&, LogType) {
        // Logs on every call, so if the nested message came back to this handler the calls would
        // never end. The counter shows that only "first" was delivered.
        ++calls;
        Log::info("logged from a subscriber");
    }
};

TEST(EngineLog, ASubscriberThatLogsDoesNotRecurse) {
    test::LogCapture quiet;
    Reentrant r;
    Log::messageReceived().subscribe(&r, &Reentrant::on);
    Log::info("first");
    Log::messageReceived().unsubscribe(&r, &Reentrant::on);
    EXPECT_EQ(r.calls, 1);
}

TEST(DeviceFacts, LanguageAndNumberFormatFromTheLocale) {
    // Covers locales with and without an encoding suffix, the plain "C" and empty ones that count
    // as English, and an unlisted language that becomes "Unknown" with a point as separator.
    const struct {
        const char* locale;
        const char* language;
        char decimal;
    } cases[] = {{"ru_RU.UTF-8", "Russian", ','}, {"en_US.UTF-8", "English", '.'}, {"de_DE", "German", ','},
                 {"C", "English", '.'},           {"", "English", '.'},            {"xx_YY", "Unknown", '.'},
                 {"ja_JP.eucJP", "Japanese", '.'}};
    for (const auto& c : cases) {
        EXPECT_EQ(languageFromLocale(c.locale), c.language) << c.locale;
        // The separator follows from the language, not from the locale text: "de_DE" gives
        // "German", and setting "German" gives a comma.
        Application::setSystemLanguage(languageFromLocale(c.locale));
        EXPECT_EQ(Application::numberFormat().decimalSeparator, c.decimal) << c.locale;
    }
    Application::setSystemLanguage("English");
}

TEST(DeviceFacts, OverridesAndAStableIdentifier) {
    test::TestWorld world;
    const std::string id = Application::deviceUniqueIdentifier();
    EXPECT_FALSE(id.empty());
    // The identifier is read before and after a restart of the world, so one made afresh at each
    // start would fail here.
    world.restart();
    EXPECT_EQ(Application::deviceUniqueIdentifier(), id);
    Application::setDeviceUniqueIdentifier("test-device");
    Application::setPlatform(RuntimePlatform::Android);
    Application::setIsEditor(true);
    EXPECT_EQ(Application::deviceUniqueIdentifier(), "test-device");
    EXPECT_EQ(Application::platform(), RuntimePlatform::Android);
    EXPECT_TRUE(Application::isEditor());
    // Platform and editor flag are static, so they are put back for the tests that run later in
    // the process.
    Application::setPlatform(RuntimePlatform::LinuxPlayer);
    Application::setIsEditor(false);
    EXPECT_GT(Application::systemMemorySizeMb(), 0);
}

TEST(DeviceFacts, OpenUrlOnlyForWebAndMail) {
    test::LogCapture log;
    EXPECT_FALSE(Application::openURL("file:///etc/passwd"));
    EXPECT_FALSE(Application::openURL("javascript:alert(1)"));
    EXPECT_FALSE(Application::openURL("; rm -rf /"));
    // Set only after the three refusals, so those have to come from the URL itself and not from
    // this variable.
    setenv("BROADSIDE_NO_BROWSER", "1", 1);
    EXPECT_TRUE(Application::openURL("https://example.org/privacy"));
    EXPECT_TRUE(Application::openURL("mailto:someone@example.org"));
}

TEST(DeviceFacts, PauseFocusAndQuitReachComponents) {
    test::TestWorld world;
    struct Listener : Component {
        std::vector<std::string> got;
        void onApplicationPause(bool p) override { got.push_back(p ? "pause" : "resume"); }
        void onApplicationFocus(bool f) override { got.push_back(f ? "focus" : "blur"); }
        void onApplicationQuit() override { got.push_back("quit"); }
    };
    Listener& l = world.create("l").addComponent<Listener>();
    world.engine().notifyPause(true);
    EXPECT_TRUE(Application::isPaused());
    world.engine().notifyFocus(false);
    EXPECT_FALSE(Application::isFocused());
    world.engine().notifyQuit();
    EXPECT_EQ(l.got, (std::vector<std::string>{"pause", "blur", "quit"}));
    Application::quit();
    EXPECT_TRUE(Application::quitRequested());
    EXPECT_EQ(Application::quitStatus(), 0);
}

TEST(ApplicationQuit, AFailureStatusOutlivesALaterPlainQuitAndClearsWithTheRequest) {
    test::TestWorld world;
    // The status goes 1, 1, 1: a plain quit does not reset the earlier failure to 0, and the later
    // 3 does not replace it. Clearing the request then drops both the flag and the status.
    Application::quit(1);
    Application::quit();
    Application::quit(3);
    EXPECT_TRUE(Application::quitRequested());
    EXPECT_EQ(Application::quitStatus(), 1) << "the first failure is the one reported";
    Application::clearQuitRequest();
    EXPECT_FALSE(Application::quitRequested());
    EXPECT_EQ(Application::quitStatus(), 0);
}

}  // namespace
}  // namespace bs
