#pragma once

#include <string>

#include "platform/core/Event.h"

namespace QuorEvents {

// The consent documents the plugin manages (a base and a register policy) and the addresses of the
// privacy policy, licence agreement and terms. Outcomes reach the game only as events; the "type"
// argument is the plugin's own text, passed on unchanged.
class Policy {
public:
    static bs::Event<> Ready;
    static bs::Event<> Shown;
    static bs::Event<const std::string&> Error;
    static bs::Event<const std::string&> Accepted;
    static bs::Event<const std::string&> Revoked;
    // Raised only by OnUnknownEvent(); no plugin message leads to it.
    static bs::Event<> Unknown;

    static bool IsReady();
    static bool IsPolicyShown();
    static bool IsBasePolicyRequired();
    static bool IsRegisterPolicyRequired();
    static bool IsBasePolicyAccepted();
    static bool IsRegisterPolicyAccepted();
    static bool IsRegisterPolicyRevoked();
    static std::string GetPolicyError();

    static void ShowPolicyContent();
    static void ShowRegisterPolicyContent();
    static void StartGDPR();

    // Empty when the plugin has none or cannot be reached.
    static std::string GetPrivacyUrl();
    static std::string GetEulaUrl();
    static std::string GetTosUrl();
    static std::string GetRegisterText();

    static void OnReadyEvent();
    static void OnShownEvent();
    static void OnErrorEvent(const std::string& type);
    static void OnAcceptedEvent(const std::string& type);
    static void OnRevokedEvent(const std::string& type);
    static void OnUnknownEvent();

    // No subscribers left. For tests and restarts.
    static void reset();
};

}  // namespace QuorEvents
