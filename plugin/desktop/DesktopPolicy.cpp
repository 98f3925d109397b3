/*
 * Runs the consent flow from the clock. advance() counts down to readiness, queues the policies
 * that need an answer, passes time to the open dialog and, once that has an answer, stores and
 * reports it before the next one opens. Requests made later join the same queue, so one dialog is
 * open at a time.
 */
#include "DesktopPolicy.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/storage/SettingsStore.h"

namespace bs {
namespace {

std::string storeKey(const std::string& type) { return "consent." + type; }

}  // namespace

DesktopPolicy::DesktopPolicy(const DesktopPluginScript::Policy& script, DesktopListeners& listeners,
                             SettingsStore& store, bool headless)
    : script_(script), listeners_(listeners), store_(store), headless_(headless), untilReady_(script.readyDelay) {}

std::string DesktopPolicy::stored(const std::string& type) const { return store_.getString(storeKey(type)); }

void DesktopPolicy::send(const char* event, const std::string& type, const std::string* onlyTo) {
    std::string json = nlohmann::json{{"event", event}, {"type", type}}.dump();
    if (onlyTo) listeners_.send(*onlyTo, "onPolicyHandler", json);
    else listeners_.sendToKind("policy", "onPolicyHandler", json);
}

// Tells a listener that arrives after the ready broadcast what it missed, without repeating the
// event to the others.
void DesktopPolicy::listenerAdded(const std::string& object) {
    if (ready_) send("ready", "base", &object);
}

void DesktopPolicy::advance(double seconds) {
    // A NaN subtracted from untilReady_ would stay there, and the test against zero would then
    // fail forever.
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    if (!ready_ && script_.available) {
        // With a delay of 0.5 and steps of 0.2 the rest goes 0.3, 0.1, -0.1, so the third step
        // makes it ready.
        untilReady_ -= seconds;
        if (untilReady_ <= 0) {
            ready_ = true;
            send("ready", "base");
            // A first start asks for what was never answered; an accepted base policy is not asked again.
            if (script_.consentRequired && stored("base") != "accepted") queue_.push_back("base");
            // Stricter than the base test: a revoked register policy is not asked again, a revoked
            // base policy is.
            if (script_.registerRequired && stored("register").empty()) queue_.push_back("register");
        }
    }
    if (dialog_) {
        dialog_->advance(seconds);
        if (headless_ && dialog_->answer() == DesktopConsentDialog::Answer::None &&
            dialog_->shownFor() >= script_.headlessAnswerDelay) {
            const std::string& scripted = dialog_->type() == "register" ? script_.headlessRegister : script_.headlessBase;
            if (scripted == "decline") dialog_->decline();
            else dialog_->accept();
        }
        // Also picks up an answer the host gave through its own pointer since the last step.
        if (dialog_->answer() != DesktopConsentDialog::Answer::None) finishDialog();
    }
    if (!dialog_) openNext();
}

void DesktopPolicy::request(const std::string& type) {
    if (!ready_) {
        Log::warning("Desktop plugin: the " + type + " policy was asked for before the policy is ready");
        send("error", type);
        return;
    }
    // A type already on screen or waiting is dropped without an event.
    if ((dialog_ && dialog_->type() == type) || std::find(queue_.begin(), queue_.end(), type) != queue_.end())
        return;
    queue_.push_back(type);
    if (!dialog_) openNext();
}

void DesktopPolicy::openNext() {
    if (queue_.empty()) return;
    std::string type = queue_.front();
    queue_.pop_front();
    const std::string& text = type == "register" ? script_.registerText : script_.baseText;
    dialog_ = std::make_shared<DesktopConsentDialog>(type, text, script_.privacyUrl, script_.eulaUrl, script_.tosUrl);
    send("shown", type);
}

void DesktopPolicy::finishDialog() {
    const std::string type = dialog_->type();
    bool accepted = dialog_->answer() == DesktopConsentDialog::Answer::Accepted;
    store_.setString(storeKey(type), accepted ? "accepted" : "revoked");
    // Cleared before the event goes out, so a request for the same type made in response is not
    // taken for a duplicate.
    dialog_.reset();
    send(accepted ? "accepted" : "revoked", type);
}

}  // namespace bs
