#pragma once

#include <string>
#include <string_view>

// Case changes of UTF-8 text by the Unicode simple case mappings, whatever the device's locale.
// Bytes that are not valid UTF-8 pass through unchanged.
class TextCase {
public:
    static std::string upper(std::string_view text);
    static std::string lower(std::string_view text);
    // The whole text lower-cased, then its first character upper-cased ("NEW GAME" -> "New game").
    static std::string title(std::string_view text);
};
