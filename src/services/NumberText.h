#pragma once

#include <optional>
#include <string>

#include "platform/core/Application.h"

// Numbers as text in a device's number format: integers in decimal, floats as the general format with
// 7 significant digits ("0.3", "1E+07", "1.5E-05"), the decimal separator following the language.
class NumberText {
public:
    static std::string formatInt(int value);
    static std::string formatFloat(float value, const bs::NumberFormat& format);
    static std::optional<int> parseInt(const std::string& text);
    static std::optional<float> parseFloat(const std::string& text, const bs::NumberFormat& format);
};
