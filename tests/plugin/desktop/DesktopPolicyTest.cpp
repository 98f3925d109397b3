/*
 * Drives the plugin's policy dialogs through a first start, a restart and requests from the game.
 * Time passes with the harness's run, an open dialog is found through policy().dialog(), and its
 * answer comes either from the script's headless values or from the test calling accept or
 * decline. What the game hears is compared as an ordered list of JSON events, and what is
 * remembered is read with stored().
 */
#include <gtest/gtest.h>

#include "DesktopPluginHarness.h"

namespace bs::test {
namespace {

// Events are compared as text, so this has to match the plugin's output exactly, with no spaces
// and with event before type.
std::string policyEvent(const std::string& event, const std::string& type) {
    return R"({"event":")" + event + R"(","type":")" + type + R"("})";
}

// Ready after 0.5 s, and each dialog answered after 1 s when headless. The two answers differ, so
// a mix-up of the policies would show.
const char* kConsent = R"({
    "policy": {"readyDelay": 0.5, "consentRequired": true, "registerRequired": true,
               "headlessBase": "accept", "headlessRegister": "decline", "headlessAnswerDelay": 1.0,
               "privacyUrl": "https://example.org/privacy", "eulaUrl": "https://example.org/eula",
               "tosUrl": "https://example.org/tos", "registerText": "May we?"}
})";

TEST(DesktopPolicy, FirstStartAsksForBothPoliciesAndRemembersTheAnswers) {
    DesktopPluginHarness h(kConsent);
    ASSERT_TRUE(h.listen("QuorEvents", "policy"));
    EXPECT_FALSE(h.ask("isPolicyReady"));
    // The timeline is ready and base shown by 0.5 s, base accepted and register shown by 1.5 s,
    // and register declined by 2.5 s.
    h.run(0.5f);
    EXPECT_TRUE(h.ask("isPolicyReady"));
    auto base = h.plugin->policy().dialog();
    ASSERT_TRUE(base);
    EXPECT_EQ(base->type(), "base");
    EXPECT_FALSE(base->canDecline());
    EXPECT_EQ(base->privacyUrl(), "https://example.org/privacy");
    h.run(1.0f);
    auto reg = h.plugin->policy().dialog();
    ASSERT_TRUE(reg);
    EXPECT_EQ(reg->type(), "register");
    EXPECT_EQ(reg->text(), "May we?");
    h.run(1.0f);
    EXPECT_FALSE(h.plugin->policy().dialog());
    EXPECT_EQ(h.takeArgs("onPolicyHandler"),
              (std::vector<std::string>{policyEvent("ready", "base"), policyEvent("shown", "base"),
                                        policyEvent("accepted", "base"), policyEvent("shown", "register"),
                                        policyEvent("revoked", "register")}));
    EXPECT_EQ(h.plugin->policy().stored("base"), "accepted");
    // A refusal is stored and reported under the same word, revoked.
    EXPECT_EQ(h.plugin->policy().stored("register"), "revoked");

    // Both answers are on record, the refusal included, so neither is asked for again. The 3 s run
    // is longer than the 2.5 s that a first start needs for both dialogs.
    h.restart();
    h.listen("QuorEvents", "policy");
    h.run(3.0f);
    EXPECT_FALSE(h.plugin->policy().dialog());
    EXPECT_EQ(h.takeArgs("onPolicyHandler"), (std::vector<std::string>{policyEvent("ready", "base")}));
}

TEST(DesktopPolicy, TheHostAnswersDialogsInAWindow) {
    // With false the scripted answers do not apply: the 5 s run is well past the 1 s answer delay,
    // and the base dialog is still open.
    DesktopPluginHarness h(kConsent, false);
    h.listen("QuorEvents", "policy");
    h.run(5.0f);  // nobody answers: the dialog waits
    auto base = h.plugin->policy().dialog();
    ASSERT_TRUE(base);
    // The base dialog cannot be declined, and the attempt leaves it open for accept. The second
    // accept finds it already answered and returns false.
    EXPECT_FALSE(base->decline());
    EXPECT_TRUE(base->accept());
    EXPECT_FALSE(base->accept());
    // A frame is run between an answer and the look at the next dialog, giving the plugin an
    // update in which to open it.
    h.run(DesktopPluginHarness::kFrame);
    auto reg = h.plugin->policy().dialog();
    ASSERT_TRUE(reg);
    EXPECT_TRUE(reg->accept());
    h.run(DesktopPluginHarness::kFrame);
    // Drops the events so far, so that the list below holds only what the game's requests cause.
    h.take();

    // Asked for again from the game: shown, and a change of mind is reported.
    h.event("showRegisterPolicyContent", JavaType::Void);
    h.event("showRegisterPolicyContent", JavaType::Void);  // already up: not twice
    h.run(DesktopPluginHarness::kFrame);
    ASSERT_TRUE(h.plugin->policy().dialog());
    EXPECT_TRUE(h.plugin->policy().dialog()->decline());
    h.event("showPolicyContent", JavaType::Void);
    h.run(DesktopPluginHarness::kFrame);
    ASSERT_TRUE(h.plugin->policy().dialog());
    EXPECT_EQ(h.plugin->policy().dialog()->type(), "base");
    // A single shown for two register requests proves that the second did nothing. The base dialog
    // is not answered here, so the list ends with its shown event.
    EXPECT_EQ(h.takeArgs("onPolicyHandler"),
              (std::vector<std::string>{policyEvent("shown", "register"), policyEvent("revoked", "register"),
                                        policyEvent("shown", "base")}));
    EXPECT_EQ(h.plugin->policy().stored("register"), "revoked");
}

TEST(DesktopPolicy, AddressesAndTextComeFromTheScript) {
    DesktopPluginHarness h(kConsent);
    // No frame has run, so the texts are available before the policy becomes ready at 0.5 s.
    EXPECT_EQ(h.askText("getPrivacyUrl"), "https://example.org/privacy");
    EXPECT_EQ(h.askText("getEulaUrl"), "https://example.org/eula");
    EXPECT_EQ(h.askText("getTosUrl"), "https://example.org/tos");
    EXPECT_EQ(h.askText("getRegisterText"), "May we?");
}

TEST(DesktopPolicy, ConsentNotRequiredShowsNoDialogOnStart) {
    DesktopPluginHarness h(R"({"policy": {"readyDelay": 0, "consentRequired": false, "registerRequired": false}})");
    h.listen("QuorEvents", "policy");
    h.run(2.0f);
    EXPECT_FALSE(h.plugin->policy().dialog());
    // The ready event still arrives when no consent is needed, so a game can wait for it in either
    // case.
    EXPECT_EQ(h.takeArgs("onPolicyHandler"), (std::vector<std::string>{policyEvent("ready", "base")}));
}

TEST(DesktopPolicy, RequestsBeforeReadyOrWithNoPolicyAnswerError) {
    DesktopPluginHarness h(R"({"policy": {"available": false}})");
    h.listen("QuorEvents", "policy");
    h.event("showPolicyContent", JavaType::Void);
    h.event("showRegisterPolicyContent", JavaType::Void);
    h.run(5.0f);
    EXPECT_FALSE(h.ask("isPolicyReady"));
    EXPECT_FALSE(h.plugin->policy().dialog());
    // Each request gets an error event of its own type, so a game that waits for an outcome is not
    // left without one.
    EXPECT_EQ(h.takeArgs("onPolicyHandler"),
              (std::vector<std::string>{policyEvent("error", "base"), policyEvent("error", "register")}));
}

}  // namespace
}  // namespace bs::test
