/*
 * Passes sharing requests straight to NativeBridge and turns the plugin's outcome into one of
 * three static events. The On... handlers are the way back: each raises its own event and keeps no
 * record of which Share call it answers, so subscribers must be in place before the outcome
 * arrives.
 */
#include "sdk/bridge/Sharing.h"

#include "sdk/bridge/NativeBridge.h"

namespace QuorEvents {

bs::Event<> Sharing::Completed;
bs::Event<> Sharing::Canceled;
bs::Event<const std::string&> Sharing::Error;

std::vector<std::string> Sharing::GetSocialNetworks() {
    return NativeBridge::GetSocialNetworks();
}

void Sharing::Share(const std::string& networkName, const std::map<std::string, std::string>& parameters) {
    NativeBridge::Share(networkName, parameters);
}

void Sharing::OnCompletedEvent() {
    Completed.raise();
}
void Sharing::OnCaneledEvent() {
    Canceled.raise();
}
void Sharing::OnErrorEvent(const std::string& erroeText) {
    Error.raise(erroeText);
}

void Sharing::reset() {
    Completed.reset();
    Canceled.reset();
    Error.reset();
}

}  // namespace QuorEvents
