/*
 * Two stateless helpers: one reads a flag from text, the other picks between a web page and an
 * event.
 */
#include "screens/ScreenMessages.h"

#include "platform/core/Application.h"
#include "sdk/bridge/Policy.h"

bool screenMessageFlag(const std::string& argument) {
    // The match is exact: "TRUE" or " 1" reads as off.
    return argument == "true" || argument == "True" || argument == "1";
}

void openPrivacyOrRaise(const bs::Event<>& noInternet) {
    const std::string url = QuorEvents::Policy::GetPrivacyUrl();
    if (url.empty())
        noInternet.raise();
    else
        bs::Application::openURL(url);
}
