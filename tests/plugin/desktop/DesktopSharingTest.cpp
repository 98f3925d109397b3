/*
 * Tests what the desktop plugin answers when the game shares something: the values are joined into
 * one text, the text goes to a clipboard hook, and the outcome reaches the listeners as a JSON
 * event. A table varies the script, the network, the values and the hook's behaviour, and one test
 * body runs every row. A failure, even a hook that throws, comes back as error text in the event.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "DesktopPluginHarness.h"

namespace bs::test {
namespace {

enum class Hook { None, Takes, Refuses, Throws };

struct ShareCase {
    const char* name;
    const char* script;
    Hook hook;
    std::string network;
    std::vector<std::pair<std::string, std::string>> map;
    std::string answer;
    std::string clipboard;  // what reached the clipboard
};

class DesktopShare : public testing::TestWithParam<ShareCase> {};

TEST_P(DesktopShare, AnswersTheSharingListeners) {
    const ShareCase& c = GetParam();
    DesktopPluginHarness h(c.script);
    h.listen("QuorEvents", "sharing");
    // Stays empty unless the taking hook runs, so a row with that hook and an empty clipboard also
    // proves that the hook was not called.
    std::string copied;
    switch (c.hook) {
        case Hook::None:
            break;
        case Hook::Takes:
            // The comma expression stores the text first and then returns true, which reports that
            // the text was taken.
            h.plugin->sharing().setClipboardHook([&](const std::string& t) { return copied = t, true; });
            break;
        case Hook::Refuses:
            h.plugin->sharing().setClipboardHook([](const std::string&) { return false; });
            break;
        case Hook::Throws:
            // The return type is spelled out because a body that only throws would be deduced as
            // void, which does not convert to the bool that the hook returns.
            h.plugin->sharing().setClipboardHook([](const std::string&) -> bool { throw std::runtime_error("no X"); });
            break;
    }
    h.event("share", JavaType::Void, {JavaValue::ofString(c.network), h.map(c.map)});
    h.run(DesktopPluginHarness::kFrame);
    // Comparing the whole list also catches a second answer to the same request.
    EXPECT_EQ(h.takeArgs("onShareHandler"), (std::vector<std::string>{c.answer}));
    EXPECT_EQ(copied, c.clipboard);
}

using Entries = std::vector<std::pair<std::string, std::string>>;

// Keys come in the order errorText, network, result. The arguments are inserted as they are, so
// they must already be valid inside a JSON string.
std::string answer(const std::string& network, const std::string& result, const std::string& error) {
    return R"({"errorText":")" + error + R"(","network":")" + network + R"(","result":")" + result + R"("})";
}

// In the first row the entries arrive as url, text, title and are copied as title, text, url with
// spaces between, so their order in the map does not matter. An unknown network, nothing to share
// and a scripted cancel or error are settled before the hook is called. In the last row the byte
// ff is not valid UTF-8 and comes back as U+FFFD, the bytes ef bf bd, which keeps the event valid
// text.
const ShareCase kShareCases[] = {
    {"CopiesTitleTextAndUrl", "{}", Hook::Takes, "vk",
     Entries{{"url", "https://example.org/b"}, {"text", "I sank 12 ships"}, {"title", "Broadside"}},
     answer("vk", "complete", ""), "Broadside I sank 12 ships https://example.org/b"},
    {"OtherKeysShareTheirValues", "{}", Hook::Takes, "facebook", Entries{{"message", "hi"}, {"tag", "#sea"}},
     answer("facebook", "complete", ""), "hi #sea"},
    {"UnknownNetwork", "{}", Hook::Takes, "myspace", Entries{{"text", "x"}}, answer("myspace", "error", "unknown network"),
     ""},
    {"EmptyMap", "{}", Hook::Takes, "vk", Entries{}, answer("vk", "error", "nothing to share"), ""},
    {"EmptyValues", "{}", Hook::Takes, "vk", Entries{{"text", ""}}, answer("vk", "error", "nothing to share"), ""},
    {"NoClipboard", "{}", Hook::None, "vk", Entries{{"text", "x"}}, answer("vk", "error", "no clipboard"), ""},
    {"ClipboardRefuses", "{}", Hook::Refuses, "vk", Entries{{"text", "x"}},
     answer("vk", "error", "the clipboard did not take the text"), ""},
    {"ClipboardThrows", "{}", Hook::Throws, "vk", Entries{{"text", "x"}},
     answer("vk", "error", "the clipboard did not take the text"), ""},
    {"ScriptedCancel", R"({"sharing": {"result": "canceled"}})", Hook::Takes, "vk", Entries{{"text", "x"}},
     answer("vk", "canceled", ""), ""},
    {"ScriptedError", R"({"sharing": {"result": "error"}})", Hook::Takes, "vk", Entries{{"text", "x"}},
     answer("vk", "error", "sharing failed"), ""},
    {"ScriptedNetworks", R"({"sharing": {"networks": ["telegram"]}})", Hook::Takes, "telegram",
     Entries{{"text", "x"}}, answer("telegram", "complete", ""), "x"},
    {"InvalidUtf8NetworkIsEchoedSafely", "{}", Hook::Takes, "v\xffk", Entries{{"text", "x"}},
     answer("v\xef\xbf\xbdk", "error", "unknown network"), ""},
};

void PrintTo(const ShareCase& c, std::ostream* out) { *out << c.name; }

INSTANTIATE_TEST_SUITE_P(Cases, DesktopShare, testing::ValuesIn(kShareCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DesktopSharing, SocialNetworksAreTheScriptsListAsJson) {
    DesktopPluginHarness h(R"({"sharing": {"networks": ["vk", "ok \"ru\""]}})");
    // The quotes inside the second name are escaped again on the way out; joining the names with
    // plain quotes would break the JSON.
    EXPECT_EQ(h.askText("getSocialNetworks"), R"(["vk","ok \"ru\""])");
}

}  // namespace
}  // namespace bs::test
