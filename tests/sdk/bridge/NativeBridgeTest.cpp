/*
 * Checks how NativeBridge chooses a bridge for a platform, keeps the one it made, and passes calls
 * on to it. The choice tests look at the concrete type behind the interface. The fixture tests
 * swap in a scripted bridge through install, call the static NativeBridge functions, and look at
 * what the scripted bridge was asked or what became of its answer. Since the installed bridge is
 * shared by the whole process, each test that replaces it puts the earlier one back.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "sdk/bridge/AndroidBridge.h"
#include "sdk/bridge/MacBridge.h"
#include "sdk/bridge/MockBridge.h"
#include "sdk/bridge/NativeBridge.h"
#include "sdk/bridge/UWPBridge.h"
#include "sdk/bridge/iOSBridge.h"
#include "support/TestWorld.h"

namespace {

using QuorEvents::NativeBridge;
using testing::ElementsAre;
using testing::HasSubstr;

// Answers what a test gives it and remembers what it was asked.
class ScriptedBridge : public QuorEvents::MockBridge {
public:
    std::string socialNetworks;
    std::vector<std::string> calls;

    std::string GetSocialNetworks() override { return socialNetworks; }
    void Share(const std::string& network, const std::map<std::string, std::string>& parameters) override {
        std::string call = "Share " + network;
        for (const auto& [k, v] : parameters) call += " " + k + "=" + v;
        calls.push_back(call);
    }
    void StartInternetChecking(const std::string& url, int interval) override {
        // The quotes around the URL keep an empty one visible in the recorded call.
        calls.push_back("StartInternetChecking '" + url + "' " + std::to_string(interval));
    }
};

// The raw pointer is taken before ownership moves into NativeBridge, so a test can script the
// bridge and read its calls while it is installed. It must not be used after TearDown, when the
// earlier bridge takes its place.
class NativeBridgeTest : public testing::Test {
protected:
    void SetUp() override {
        auto owned = std::make_unique<ScriptedBridge>();
        bridge = owned.get();
        previous = NativeBridge::install(std::move(owned));
    }
    void TearDown() override { NativeBridge::install(std::move(previous)); }

    ScriptedBridge* bridge = nullptr;
    std::unique_ptr<QuorEvents::INativeBridge> previous;
};

template <class T>
bool isA(const QuorEvents::INativeBridge& bridge) {
    // The cast also accepts subclasses of T, so this checks the kind of bridge, not its exact
    // type.
    return dynamic_cast<const T*>(&bridge) != nullptr;
}

TEST(NativeBridgeChoice, EachPlatformGetsItsBridge) {
    using P = bs::RuntimePlatform;
    struct Case {
        P platform;
        bool (*is)(const QuorEvents::INativeBridge&);
        const char* expected;
    };
    const Case cases[] = {
        {P::Android, isA<QuorEvents::AndroidBridge>, "AndroidBridge"},
        {P::LinuxPlayer, isA<QuorEvents::AndroidBridge>, "AndroidBridge"},
        {P::LinuxEditor, isA<QuorEvents::AndroidBridge>, "AndroidBridge"},
        {P::WindowsPlayer, isA<QuorEvents::AndroidBridge>, "AndroidBridge"},
        {P::OSXPlayer, isA<QuorEvents::MacBridge>, "MacBridge"},
        {P::WSAPlayerX64, isA<QuorEvents::UWPBridge>, "UWPBridge"},
        {P::IPhonePlayer, isA<QuorEvents::iOSBridge>, "iOSBridge"},
        {P::WebGLPlayer, isA<QuorEvents::MockBridge>, "MockBridge"},
    };
    for (const Case& c : cases) {
        auto bridge = NativeBridge::createFor(c.platform);
        // Stops the test on a null bridge, which the next line would dereference.
        ASSERT_NE(bridge, nullptr);
        EXPECT_TRUE(c.is(*bridge)) << bs::runtimePlatformName(c.platform) << " should get " << c.expected;
    }
}

TEST(NativeBridgeChoice, TheBridgeIsMadeOnceForThePlatformOfFirstUse) {
    // Emptying the slot forces the next bridge() call to make a bridge, whatever ran earlier. The
    // platform is saved as well, because both are process-wide and are put back at the end.
    auto saved = NativeBridge::install(nullptr);
    const bs::RuntimePlatform platform = bs::Application::platform();
    bs::Application::setPlatform(bs::RuntimePlatform::OSXPlayer);
    QuorEvents::INativeBridge* first = &NativeBridge::bridge();
    bs::Application::setPlatform(bs::RuntimePlatform::Android);

    EXPECT_NE(dynamic_cast<QuorEvents::MacBridge*>(first), nullptr);
    EXPECT_EQ(&NativeBridge::bridge(), first);
    NativeBridge::SetDebugMode(true);
    EXPECT_TRUE(NativeBridge::GetDebugMode());
    EXPECT_TRUE(first->DebugMode());

    bs::Application::setPlatform(platform);
    NativeBridge::install(std::move(saved));
}

TEST_F(NativeBridgeTest, SocialNetworksComeAsAListInOrder) {
    struct Case {
        const char* text;
        std::vector<std::string> expected;
        bool warns;
    };
    // Empty text counts as an empty list and gives no warning. Elements that are not strings are
    // dropped silently, so ["vk", 3, null, "fb", ["x"]] leaves vk and fb. Valid JSON that is not
    // an array warns, and a list cut off before its bracket yields nothing rather than the part
    // already read.
    const Case cases[] = {
        {R"(["a","b"])", {"a", "b"}, false},
        {"", {}, false},
        {"[]", {}, false},
        {R"(["vk", 3, null, "fb", ["x"]])", {"vk", "fb"}, false},
        {R"({"a":"b"})", {}, true},
        {"not json at all", {}, true},
        {R"(["a", "b")", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        bridge->socialNetworks = c.text;
        bs::test::LogCapture log;
        EXPECT_EQ(NativeBridge::GetSocialNetworks(), c.expected);
        if (c.warns) {
            // ElementsAre with one matcher demands exactly one log line, and it must quote the
            // offending text.
            EXPECT_THAT(log.lines(), ElementsAre(HasSubstr(c.text)));
        } else {
            EXPECT_TRUE(log.lines().empty());
        }
    }
}

TEST_F(NativeBridgeTest, CallsReachTheInstalledBridge) {
    // The parameters are a sorted map, so b and a given in this order are recorded as a=1 b=2.
    NativeBridge::Share("fb", {{"b", "2"}, {"a", "1"}});
    NativeBridge::StartInternetChecking("", 5);
    EXPECT_THAT(bridge->calls, ElementsAre("Share fb a=1 b=2", "StartInternetChecking '' 5"));
}

TEST(MockBridgeTest, IsAdDisabledAnswersItsSetting) {
    QuorEvents::MockBridge bridge;
    EXPECT_FALSE(bridge.IsAdDisabled());
    bridge.isAdDisabledResult = true;
    EXPECT_TRUE(bridge.IsAdDisabled());
}

}  // namespace
