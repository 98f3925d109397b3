#pragma once

#include <string>

#include "platform/core/Event.h"

namespace QuorEvents {

// Connectivity checks done by the plugin; each answer raises Succeeded or NotEstablished.
class Internet {
public:
    static bs::Event<> Succeeded;
    static bs::Event<> NotEstablished;

    // One check, answered once.
    static void CheckInternetAccess(const std::string& url = "");
    // One check every timeInterval (in the plugin's unit) until StopInternetChecking().
    static void StartInternetChecking(const std::string& url = "", int timeInterval = 5);
    static void StopInternetChecking();

    static void OnSucceededEvent();
    static void OnNotEstablishedEvent();

    static void reset();
};

}  // namespace QuorEvents
