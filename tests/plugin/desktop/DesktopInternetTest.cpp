/*
 * Follows internet checks from the Java event call to the onInternetConnection message its
 * listeners receive. Reachability is overridden in each test and probes go to a local HTTP server,
 * so no result depends on the machine's own connection. Probes run on other threads, so tests that
 * wait for one use runUntilReal, while checks without an address are answered from reachability
 * and can be timed in simulated seconds.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "DesktopPluginHarness.h"
#include "platform/net/Network.h"
#include "support/http/HttpTestServer.h"

namespace bs::test {
namespace {

JavaValue str(const std::string& s) { return JavaValue::ofString(s); }

// Fixes the device's reachability for one test.
class Reachability {
public:
    // The override is static and so shared by the whole process, which means two of these must not
    // overlap.
    explicit Reachability(NetworkReachability r) { Network::setReachabilityOverride(r); }
    // Runs even when an ASSERT returns early, so a failed test cannot leave its reachability to
    // the next one.
    ~Reachability() { Network::setReachabilityOverride(std::nullopt); }
};

// One row of the table below: the plugin's script, the device's state and the address asked about,
// with the single argument the listener must get. The name also becomes part of the test's name,
// so it must be unique and hold only letters and digits.
struct CheckCase {
    const char* name;
    const char* script;
    NetworkReachability reachability;
    std::string url;  // "<server>" stands for the test server's /text, "<closed>" for a refused port
    const char* answer;
};

class DesktopInternetCheckOnce : public testing::TestWithParam<CheckCase> {};

TEST_P(DesktopInternetCheckOnce, AnswersTheInternetListeners) {
    const CheckCase& c = GetParam();
    Reachability reach(c.reachability);
    HttpTestServer server;
    // The server's port is known only once it runs, so the table holds markers that are turned
    // into real addresses here.
    std::string url = c.url == "<server>"   ? server.url("/text")
                      : c.url == "<closed>" ? "http://127.0.0.1:" + std::to_string(HttpTestServer::closedPort()) + "/"
                                            : c.url;
    DesktopPluginHarness h(c.script);
    h.listen("QuorEvents", "internet");
    // This object exists but is not registered, so the exact comparison below also proves that
    // answers go to registered listeners only.
    h.receiver("Bystander");
    h.event("checkInternetAccess", JavaType::Void, {str(url)});
    // Cases decided without a probe pass this wait at once.
    ASSERT_TRUE(h.runUntilReal([&] { return h.plugin->internet().probesRunning() == 0; }, 20.0));
    // A finished probe does not mean its message has arrived; one more frame lets the engine
    // deliver it.
    h.run(DesktopPluginHarness::kFrame);
    EXPECT_EQ(h.take(), (std::vector<Delivered>{{"QuorEvents", "onInternetConnection", c.answer}}));
}

// The first two rows name a server that would answer, so their "false" shows that the script's
// offline flag and a missing route each win over the probe. With an empty address and no probeUrl,
// reachability alone gives the answer.
const CheckCase kCheckCases[] = {
    {"ScriptedOffline", R"({"internet": {"offline": true}})", NetworkReachability::ReachableViaLocalAreaNetwork,
     "<server>", "false"},
    {"NoRoute", "{}", NetworkReachability::NotReachable, "<server>", "false"},
    {"ReachableWithNoAddress", "{}", NetworkReachability::ReachableViaLocalAreaNetwork, "", "true"},
    {"CarrierNetworkCounts", "{}", NetworkReachability::ReachableViaCarrierDataNetwork, "", "true"},
    {"ServerAnswers", "{}", NetworkReachability::ReachableViaLocalAreaNetwork, "<server>", "true"},
    {"ConnectionRefused", "{}", NetworkReachability::ReachableViaLocalAreaNetwork, "<closed>", "false"},
    {"FileAddressIsNotProbed", "{}", NetworkReachability::ReachableViaLocalAreaNetwork, "file:///etc/hostname",
     "false"},
    {"GarbageAddress", "{}", NetworkReachability::ReachableViaLocalAreaNetwork, "\x01not a url\n", "false"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CheckCase; without it, failures would print the struct's raw bytes.
void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.name; }

INSTANTIATE_TEST_SUITE_P(Cases, DesktopInternetCheckOnce, testing::ValuesIn(kCheckCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DesktopInternet, TheScriptsProbeAddressIsUsedWhenTheCallNamesNone) {
    Reachability reach(NetworkReachability::ReachableViaLocalAreaNetwork);
    HttpTestServer server;
    // The raw string is split around the server's address, which is known only at run time.
    DesktopPluginHarness h(R"({"internet": {"probeUrl": ")" + server.url("/status/204") + R"("}})");
    h.listen("QuorEvents", "internet");
    h.event("checkInternetAccess", JavaType::Void, {str("")});
    std::vector<std::string> answers;
    ASSERT_TRUE(h.runUntilReal(
        [&] {
            // takeArgs empties the record on every poll, so the answers are gathered outside the
            // lambda.
            for (auto& a : h.takeArgs("onInternetConnection")) answers.push_back(a);
            return !answers.empty();
        },
        20.0));
    EXPECT_EQ(answers, (std::vector<std::string>{"true"}));
    // Exactly one request shows that the script's address was really probed, and the "true" above
    // that a 204 with no body counts as an answer.
    EXPECT_EQ(server.requestCount("/status/204"), 1u);
}

TEST(DesktopInternet, RepeatedChecksOfOneAddressShareAProbeAndAreEachAnswered) {
    Reachability reach(NetworkReachability::ReachableViaLocalAreaNetwork);
    HttpTestServer server;
    DesktopPluginHarness h("{}");
    h.listen("QuorEvents", "internet");
    for (int i = 0; i < 3; ++i) h.event("checkInternetAccess", JavaType::Void, {str(server.url("/text"))});
    // All three calls are made before any frame runs, so the later two find the first probe still
    // pending and join it.
    EXPECT_EQ(h.plugin->internet().probesRunning(), 1u);
    std::vector<std::string> answers;
    ASSERT_TRUE(h.runUntilReal(
        [&] {
            for (auto& a : h.takeArgs("onInternetConnection")) answers.push_back(a);
            return answers.size() >= 3;
        },
        20.0));
    EXPECT_EQ(answers, (std::vector<std::string>{"true", "true", "true"}));
    EXPECT_EQ(server.requestCount("/text"), 1u);
}

TEST(DesktopInternet, AServerThatNeverAnswersTimesOutWithoutHoldingTheFrame) {
    Reachability reach(NetworkReachability::ReachableViaLocalAreaNetwork);
    HttpTestServer server;
    DesktopPluginHarness h(R"({"internet": {"probeTimeout": 0.3}})");
    h.listen("QuorEvents", "internet");
    h.event("checkInternetAccess", JavaType::Void, {str(server.url("/never"))});
    EXPECT_EQ(h.plugin->internet().probesRunning(), 1u);
    // One frame is far shorter than the 0.3 s timeout, so it must return with the probe still open
    // and no answer sent.
    h.run(DesktopPluginHarness::kFrame);
    EXPECT_TRUE(h.takeArgs("onInternetConnection").empty());
    std::vector<std::string> answers;
    ASSERT_TRUE(h.runUntilReal(
        [&] {
            for (auto& a : h.takeArgs("onInternetConnection")) answers.push_back(a);
            return !answers.empty();
        },
        20.0));
    EXPECT_EQ(answers, (std::vector<std::string>{"false"}));
}

TEST(DesktopInternet, PeriodicChecksAnswerEveryIntervalUntilStopped) {
    Reachability reach(NetworkReachability::ReachableViaLocalAreaNetwork);
    DesktopPluginHarness h("{}");
    h.listen("QuorEvents", "internet");
    h.event("startInternetChecking", JavaType::Void, {str(""), JavaValue::ofInt(2)});
    EXPECT_TRUE(h.plugin->internet().isChecking());
    h.run(5.0f);
    // Checks fall at 0, 2 and 4 s of the 5 s run, the first one at the start itself.
    EXPECT_EQ(h.takeArgs("onInternetConnection"), (std::vector<std::string>{"true", "true", "true"}));
    // The next check is due at 6 s, inside the 2 s run that follows, and it must read the new
    // state rather than a remembered one.
    Network::setReachabilityOverride(NetworkReachability::NotReachable);
    h.run(2.0f);
    EXPECT_EQ(h.takeArgs("onInternetConnection"), (std::vector<std::string>{"false"}));
    h.event("stopInternetChecking", JavaType::Void);
    EXPECT_FALSE(h.plugin->internet().isChecking());
    // Long enough for five more checks if the timer were still running.
    h.run(10.0f);
    EXPECT_TRUE(h.takeArgs("onInternetConnection").empty());
}

TEST(DesktopInternet, IntervalsBelowOneSecondAreOneSecond) {
    Reachability reach(NetworkReachability::ReachableViaLocalAreaNetwork);
    DesktopPluginHarness h("{}");
    h.listen("QuorEvents", "internet");
    // Starting again replaces the running timer. Three starts give three immediate checks and the
    // 3 s run adds three more, six in all; three separate timers would have made it twelve.
    for (int interval : {0, -5, INT32_MIN}) {
        h.event("startInternetChecking", JavaType::Void, {str(""), JavaValue::ofInt(interval)});
        EXPECT_EQ(h.plugin->internet().interval(), 1.0) << interval;
    }
    h.run(3.0f);
    // Each start checks at once; then one check a second.
    EXPECT_EQ(h.takeArgs("onInternetConnection").size(), 6u);
}

TEST(DesktopInternet, NobodyListeningMeansNoMessages) {
    Reachability reach(NetworkReachability::ReachableViaLocalAreaNetwork);
    DesktopPluginHarness h("{}");
    // The object exists without being registered, so an empty record means that nothing was sent,
    // not that the target was missing.
    h.receiver("QuorEvents");
    h.event("checkInternetAccess", JavaType::Void, {str("")});
    h.run(1.0f);
    EXPECT_TRUE(h.take().empty());
}

}  // namespace
}  // namespace bs::test
