/*
 * Passes connectivity requests to NativeBridge and returns at once with no result. The outcome
 * arrives separately through the two On... methods, which raise the matching static event, so
 * subscribe before starting a check.
 */
#include "sdk/bridge/Internet.h"

#include "sdk/bridge/NativeBridge.h"

namespace QuorEvents {

bs::Event<> Internet::Succeeded;
bs::Event<> Internet::NotEstablished;

void Internet::CheckInternetAccess(const std::string& url) {
    NativeBridge::CheckInternetAccess(url);
}

void Internet::StartInternetChecking(const std::string& url, int timeInterval) {
    NativeBridge::StartInternetChecking(url, timeInterval);
}

void Internet::StopInternetChecking() {
    NativeBridge::StopInternetChecking();
}

void Internet::OnSucceededEvent() {
    Succeeded.raise();
}
void Internet::OnNotEstablishedEvent() {
    NotEstablished.raise();
}

// Both events are static and outlive any single user, so they are reset together.
void Internet::reset() {
    Succeeded.reset();
    NotEstablished.reset();
}

}  // namespace QuorEvents
