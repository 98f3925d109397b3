#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "support/TestWorld.h"

// True when one error line of the capture contains every one of the parts.
inline bool hasError(const bs::test::LogCapture& log, std::initializer_list<std::string_view> parts) {
    for (const std::string& line : log.errors()) {
        bool all = true;
        for (std::string_view part : parts) all = all && line.find(part) != std::string::npos;
        if (all) return true;
    }
    return false;
}
