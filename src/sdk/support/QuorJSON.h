#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "sdk/support/QuorJsonValue.h"

namespace QuorUtils {

// The SDK's own lenient JSON reader and writer. The reader takes UTF-8 text and follows the rules of
// a tokenizer over UTF-16 characters with one token of look-ahead: it accepts extra commas and
// trailing text, and reports failure through the success flag instead of throwing. Every number
// decodes as a double. Invalid UTF-8 in the text reads as U+FFFD.
class QuorJSON {
public:
    static constexpr int TOKEN_NONE = 0;
    static constexpr int TOKEN_CURLY_OPEN = 1;
    static constexpr int TOKEN_CURLY_CLOSE = 2;
    static constexpr int TOKEN_SQUARED_OPEN = 3;
    static constexpr int TOKEN_SQUARED_CLOSE = 4;
    static constexpr int TOKEN_COLON = 5;
    static constexpr int TOKEN_COMMA = 6;
    static constexpr int TOKEN_STRING = 7;
    static constexpr int TOKEN_NUMBER = 8;
    static constexpr int TOKEN_TRUE = 9;
    static constexpr int TOKEN_FALSE = 10;
    static constexpr int TOKEN_NULL = 11;
    static constexpr std::size_t BUILDER_CAPACITY = 2000;
    static constexpr std::string_view INDENT_STRING = "    ";

    // Decodes the first complete value of the text; what follows it is ignored. After a failure the
    // result is null, except the empty string for a bad \u escape and 0 for a bad number.
    static QuorJsonValue JsonDecode(std::string_view json);
    static QuorJsonValue JsonDecode(std::string_view json, bool& success);
    // A null text decodes to null and counts as success.
    static QuorJsonValue JsonDecode(const char* json);
    static QuorJsonValue JsonDecode(const char* json, bool& success);

    // Compact text ("{"a":1, "b":[true, null]}"); nothing when a number in the tree is NaN or infinite,
    // since no JSON text can carry it.
    static std::optional<std::string> JsonEncode(const QuorJsonValue& json);

    // Re-indents JSON text for reading, one member or element per line.
    static std::string FormatJson(std::string_view jsonString);
};

}  // namespace QuorUtils
