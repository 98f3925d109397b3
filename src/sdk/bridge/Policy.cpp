/*
 * Gives the game a static view of the plugin's consent handling. Questions and commands go down
 * through NativeBridge and are answered directly; outcomes come up through the On...Event methods,
 * which raise the matching public event. Nothing is cached here, so each question asks the bridge
 * again, and the subscriber lists are the only state.
 */
#include "sdk/bridge/Policy.h"

#include "sdk/bridge/NativeBridge.h"

namespace QuorEvents {

bs::Event<> Policy::Ready;
bs::Event<> Policy::Shown;
bs::Event<const std::string&> Policy::Error;
bs::Event<const std::string&> Policy::Accepted;
bs::Event<const std::string&> Policy::Revoked;
bs::Event<> Policy::Unknown;

bool Policy::IsReady() {
    return NativeBridge::IsPolicyReady();
}
bool Policy::IsPolicyShown() {
    return NativeBridge::IsPolicyShown();
}
bool Policy::IsBasePolicyRequired() {
    return NativeBridge::IsBasePolicyRequired();
}
bool Policy::IsRegisterPolicyRequired() {
    return NativeBridge::IsRegisterPolicyRequired();
}
bool Policy::IsBasePolicyAccepted() {
    return NativeBridge::IsBasePolicyAccepted();
}
bool Policy::IsRegisterPolicyAccepted() {
    return NativeBridge::IsRegisterPolicyAccepted();
}
bool Policy::IsRegisterPolicyRevoked() {
    return NativeBridge::IsRegisterPolicyRevoked();
}
std::string Policy::GetPolicyError() {
    return NativeBridge::GetPolicyError();
}

void Policy::ShowPolicyContent() {
    NativeBridge::ShowPolicyContent();
}
void Policy::ShowRegisterPolicyContent() {
    NativeBridge::ShowRegisterPolicyContent();
}
void Policy::StartGDPR() {
    NativeBridge::StartGDPR();
}

std::string Policy::GetPrivacyUrl() {
    return NativeBridge::GetPrivacyUrl();
}
std::string Policy::GetEulaUrl() {
    return NativeBridge::GetEulaUrl();
}
std::string Policy::GetTosUrl() {
    return NativeBridge::GetTosUrl();
}
std::string Policy::GetRegisterText() {
    return NativeBridge::GetRegisterText();
}

// Entry points for outcomes: each raises one event and changes nothing else, so a subscriber
// wanting the current state has to ask the methods above.
void Policy::OnReadyEvent() {
    Ready.raise();
}
void Policy::OnShownEvent() {
    Shown.raise();
}
// The text is passed by reference to the caller's string; a subscriber that needs it after the
// call must copy it.
void Policy::OnErrorEvent(const std::string& type) {
    Error.raise(type);
}
void Policy::OnAcceptedEvent(const std::string& type) {
    Accepted.raise(type);
}
void Policy::OnRevokedEvent(const std::string& type) {
    Revoked.raise(type);
}
void Policy::OnUnknownEvent() {
    Unknown.raise();
}

// Clears the events only. The active bridge and what it knows of the policies stay as they are.
void Policy::reset() {
    Ready.reset();
    Shown.reset();
    Error.reset();
    Accepted.reset();
    Revoked.reset();
    Unknown.reset();
}

}  // namespace QuorEvents
