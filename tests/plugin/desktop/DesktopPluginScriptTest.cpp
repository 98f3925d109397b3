/*
 * Tests how the desktop plugin's JSON script becomes a settings struct, from text with parse or
 * from a file with load. The rule behind the failure tests is that reading still returns a usable
 * struct: what is wrong keeps its default and leaves one error line in the log. A table of bad
 * texts drives one parameterised test, and a default-constructed struct supplies the expected
 * values. The other tests cover the shipped file, files that cannot be used and a correct script.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "desktop/DesktopPluginScript.h"
#include "support/TestWorld.h"

namespace bs::test {
namespace {

TEST(DesktopPluginScript, TheShippedScriptLoadsCleanly) {
    LogCapture log;
    DesktopPluginScript s = DesktopPluginScript::load(TestWorld::repositoryContentDir() + "/plugin/desktop.json");
    // GoogleTest evaluates the streamed part only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
    EXPECT_TRUE(s.interstitial.available);
    // These numbers pin what the shipped file yields; changing them there means changing them
    // here.
    EXPECT_EQ(s.interstitial.minimumGap, 60);
    EXPECT_EQ(s.rewardedVideo.reward, 1);
    EXPECT_FALSE(s.sharing.networks.empty());
    EXPECT_FALSE(s.policy.privacyUrl.empty());
}

// One faulty script and what it should leave behind. Most rows also set banner.width to 1, which
// is the good neighbour: a fault in one section must not stop the other from applying.
struct BadScript {
    const char* name;
    std::string text;
    const char* error;  // a fragment of the one error line
    // The field the error is about keeps its default; a good neighbour still applies.
    bool neighbourApplies;
};

class DesktopPluginScriptErrors : public testing::TestWithParam<BadScript> {};

TEST_P(DesktopPluginScriptErrors, NameTheProblemAndKeepTheDefault) {
    const BadScript& c = GetParam();
    LogCapture log;
    DesktopPluginScript s = DesktopPluginScript::parse(c.text, "test.json");
    DesktopPluginScript defaults;
    // ASSERT and not EXPECT, because the next lines index the first error and would read past the
    // end of an empty list.
    ASSERT_EQ(log.errors().size(), 1u) << testing::PrintToString(log.errors());
    EXPECT_NE(log.errors()[0].find(c.error), std::string::npos) << log.errors()[0];
    EXPECT_NE(log.errors()[0].find("test.json"), std::string::npos);
    // The same four fields are compared for every row, so a fault that spills over into one of the
    // others shows too.
    EXPECT_EQ(s.interstitial.countdown, defaults.interstitial.countdown);
    EXPECT_EQ(s.rewardedVideo.reward, defaults.rewardedVideo.reward);
    EXPECT_EQ(s.interstitial.minimumGap, defaults.interstitial.minimumGap);
    EXPECT_EQ(s.sharing.networks, defaults.sharing.networks);
    // A width of 1 means the rest of the script was applied. Where the text is rejected whole,
    // even a well-formed banner section is lost, as in the NotJson row.
    EXPECT_EQ(s.banner.width, c.neighbourApplies ? 1 : defaults.banner.width);
}

// Faults have two depths: text that does not parse to an object is dropped whole, while a bad
// section, field name or value costs only itself. The countdown rows show the border: 1e308 is a
// valid double and is refused as out of range with the neighbour kept, but 1e999 overflows a
// double during parsing and takes the entire text with it. For the reward, 2147483648 is one more
// than the largest 32-bit int, and 18446744073709551615 is the largest unsigned 64-bit value,
// which a careless cast to a signed type would turn into -1.
const BadScript kBadScripts[] = {
    {"NotJson", "{\"banner\": {\"width\": 1}", "is not valid JSON", false},
    {"Empty", "", "is not valid JSON", false},
    {"NotAnObject", "[1, 2]", "is not a JSON object", false},
    {"SectionNotAnObject", R"({"banner": {"width": 1}, "interstitial": 5})", "interstitial is not an object", true},
    {"UnknownSection", R"({"banner": {"width": 1}, "popunder": {}})", "popunder is not a section", true},
    {"UnknownField", R"({"banner": {"width": 1}, "interstitial": {"countDown": 9}})",
     "interstitial.countDown is not a field", true},
    {"WrongType", R"({"banner": {"width": 1}, "interstitial": {"countdown": "five"}})",
     "interstitial.countdown is not a number", true},
    {"NegativeSeconds", R"({"banner": {"width": 1}, "interstitial": {"countdown": -1}})",
     "interstitial.countdown is outside", true},
    {"HugeSeconds", R"({"banner": {"width": 1}, "interstitial": {"countdown": 1e308}})",
     "interstitial.countdown is outside", true},
    {"OverflowingNumber", R"({"banner": {"width": 1}, "interstitial": {"countdown": 1e999}})",
     "is not valid JSON", false},
    {"RewardBeyondInt", R"({"banner": {"width": 1}, "rewardedVideo": {"reward": 2147483648}})",
     "rewardedVideo.reward is outside", true},
    {"RewardHuge", R"({"banner": {"width": 1}, "rewardedVideo": {"reward": 18446744073709551615}})",
     "rewardedVideo.reward is outside", true},
    {"FractionalGap", R"({"banner": {"width": 1}, "interstitial": {"minimumGap": 2.5}})",
     "interstitial.minimumGap is not a whole number", true},
    {"NegativeGap", R"({"banner": {"width": 1}, "interstitial": {"minimumGap": -3}})",
     "interstitial.minimumGap is outside", true},
    {"NetworksNotTexts", R"({"banner": {"width": 1}, "sharing": {"networks": ["vk", 3]}})",
     "sharing.networks holds something other than texts", true},
    {"UnknownShareResult", R"({"banner": {"width": 1}, "sharing": {"result": "maybe"}})",
     "sharing.result is not one of", true},
};

// GoogleTest finds this by argument-dependent lookup; without it a failure would print the struct
// as raw bytes.
void PrintTo(const BadScript& c, std::ostream* out) { *out << c.name; }

// The row's name becomes part of the test's name, so names must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, DesktopPluginScriptErrors, testing::ValuesIn(kBadScripts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DesktopPluginScript, FilesThatCannotBeUsedLeaveTheDefaults) {
    TestWorld world;
    std::string huge = world.dataDir() + "/huge.json";
    {
        // The inner scope closes the stream, so the whole file is on disk before load reads it.
        std::ofstream out(huge, std::ios::binary);
        // The padding alone has the length of the limit, so the JSON around it takes the file
        // over. The JSON itself is valid, so size is the sole reason to refuse it.
        out << "{\"banner\": {\"width\": 1}, \"pad\": \"" << std::string(DesktopPluginScript::kMaxFileBytes, 'x') << "\"}";
    }
    // The second row passes the data directory itself, which exists but is reported as missing,
    // like an absent file.
    struct Case {
        std::string path;
        const char* error;
    } cases[] = {{world.dataDir() + "/missing.json", "is missing"},
                 {world.dataDir(), "is missing"},
                 {huge, "is larger than"}};
    for (const Case& c : cases) {
        // A new capture for each path keeps the count at one error per load.
        LogCapture log;
        DesktopPluginScript s = DesktopPluginScript::load(c.path);
        ASSERT_EQ(log.errors().size(), 1u) << c.path;
        EXPECT_NE(log.errors()[0].find(c.error), std::string::npos) << log.errors()[0];
        EXPECT_EQ(s.banner.width, DesktopPluginScript{}.banner.width);
    }
}

TEST(DesktopPluginScript, AGoodScriptOverridesEveryFieldItNames) {
    LogCapture log;
    DesktopPluginScript s = DesktopPluginScript::parse(R"({
        "interstitial": {"available": false, "countdown": 0.5, "minimumGap": 0},
        "rewardedVideo": {"reward": 2147483647},
        "policy": {"headlessRegister": "decline", "privacyUrl": "https://p"},
        "internet": {"offline": true},
        "sharing": {"networks": []}
    })", "good.json");
    EXPECT_TRUE(log.errors().empty());
    EXPECT_FALSE(s.interstitial.available);
    EXPECT_EQ(s.interstitial.countdown, 0.5);
    EXPECT_EQ(s.interstitial.minimumGap, 0);
    // The largest 32-bit int is still accepted, the counterpart of the refused 2147483648 in the
    // table above.
    EXPECT_EQ(s.rewardedVideo.reward, 2147483647);
    EXPECT_EQ(s.policy.headlessRegister, "decline");
    EXPECT_EQ(s.policy.privacyUrl, "https://p");
    EXPECT_TRUE(s.internet.offline);
    // An empty list is a value of its own and replaces the default networks; it does not mean that
    // the field was left out.
    EXPECT_TRUE(s.sharing.networks.empty());
}

}  // namespace
}  // namespace bs::test
