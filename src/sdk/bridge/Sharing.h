#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/core/Event.h"

namespace QuorEvents {

// Sharing to the social networks the plugin knows; the result comes back as an event.
class Sharing {
public:
    static bs::Event<> Completed;
    static bs::Event<> Canceled;
    static bs::Event<const std::string&> Error;

    // Empty when the plugin has none.
    static std::vector<std::string> GetSocialNetworks();
    static void Share(const std::string& networkName, const std::map<std::string, std::string>& parameters);

    static void OnCompletedEvent();
    static void OnCaneledEvent();
    static void OnErrorEvent(const std::string& erroeText);

    static void reset();
};

}  // namespace QuorEvents
