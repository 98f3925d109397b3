#pragma once

#include <string>
#include <string_view>

namespace bs {

// Java strings are UTF-16. JNI's own UTF-8 functions speak "modified UTF-8" (NUL as two bytes,
// characters past U+FFFF as two three-byte surrogates), so the bridge converts through UTF-16
// itself. Invalid UTF-8 bytes and unpaired surrogates become U+FFFD.
std::u16string utf16FromUtf8(std::string_view text);
std::string utf8FromUtf16(std::u16string_view text);
bool isValidUtf8(std::string_view text);
// The text as it comes back from a round trip through Java: unchanged when it is valid UTF-8.
std::string javaNormalizedUtf8(std::string_view text);

}  // namespace bs
