#pragma once

#include <deque>
#include <memory>
#include <string>

#include "DesktopConsentDialog.h"
#include "DesktopListeners.h"
#include "DesktopPluginScript.h"

namespace bs {

class SettingsStore;

// Consent as the substitute plugin keeps it. Once ready it tells the policy listeners
// ({"event":"ready","type":"base"}) and, on a first start, asks for the base policy and then the register
// policy through consent dialogs that the host draws (headless runs answer them from the script). Every
// answer is stored in the plugin's store in the data dir and reported through onPolicyHandler as
// {"event": "shown" | "accepted" | "revoked" | "error", "type": "base" | "register"}.
class DesktopPolicy {
public:
    DesktopPolicy(const DesktopPluginScript::Policy& script, DesktopListeners& listeners, SettingsStore& store,
                  bool headless);
    DesktopPolicy(const DesktopPolicy&) = delete;
    DesktopPolicy& operator=(const DesktopPolicy&) = delete;

    void advance(double seconds);
    void listenerAdded(const std::string& object);

    bool isReady() const { return ready_; }
    void showPolicyContent() { request("base"); }
    void showRegisterPolicyContent() { request("register"); }

    const std::string& privacyUrl() const { return script_.privacyUrl; }
    const std::string& eulaUrl() const { return script_.eulaUrl; }
    const std::string& tosUrl() const { return script_.tosUrl; }
    const std::string& registerText() const { return script_.registerText; }

    // "accepted", "revoked" or empty (never answered), as stored.
    std::string stored(const std::string& type) const;

    // The dialog on screen, or null. The host may keep the pointer; a finished dialog stays answered.
    std::shared_ptr<DesktopConsentDialog> dialog() const { return dialog_; }

private:
    void request(const std::string& type);
    void send(const char* event, const std::string& type, const std::string* onlyTo = nullptr);
    void openNext();
    void finishDialog();

    DesktopPluginScript::Policy script_;
    DesktopListeners& listeners_;
    SettingsStore& store_;
    bool headless_;
    bool ready_ = false;
    double untilReady_;
    std::deque<std::string> queue_;
    std::shared_ptr<DesktopConsentDialog> dialog_;
};

}  // namespace bs
