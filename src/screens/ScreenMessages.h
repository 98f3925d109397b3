#pragma once

#include <string>

#include "platform/core/Event.h"

// A button's text argument as a switch: "true", "True" and "1" are on, anything else off.
bool screenMessageFlag(const std::string& argument);

// Opens the consent policy's privacy address in the browser; with no address, raises `noInternet`.
void openPrivacyOrRaise(const bs::Event<>& noInternet);
