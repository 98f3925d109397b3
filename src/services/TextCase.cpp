/*
 * Changes the case of UTF-8 text one code point at a time. Each public function runs mapRange,
 * which decodes a code point, maps it and encodes it again, while bytes that are not valid UTF-8
 * pass through unchanged.
 */
#include "services/TextCase.h"

#include "platform/core/Utf8.h"

#include <locale.h>
#include <wctype.h>

#include <cstdint>

namespace {

// The C.UTF-8 locale carries the full Unicode case tables; without it only ASCII changes case.
locale_t utf8Locale() {
    // Created on first use and kept for the process. newlocale returns null when the locale is
    // unavailable, and mapCase tests for that.
    static const locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return loc;
}

// Decodes one code point at `i`; false (advancing one byte) when the bytes there are not UTF-8.
bool decode(std::string_view s, std::size_t& i, char32_t& cp) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the sequence length; a stray continuation byte gets 0 and is
    // rejected below.
    int len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + static_cast<std::size_t>(len) > s.size()) {
        ++i;
        return false;
    }
    // Keeps the lead byte's payload bits, and the loop adds six more per byte: C3 A9 gives 3, then
    // (3 << 6) | 0x29 = 0xE9, which is 'é'.
    cp = len == 1 ? b0 : len == 2 ? (b0 & 0x1Fu) : len == 3 ? (b0 & 0x0Fu) : (b0 & 0x07u);
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return false;
        }
        cp = (cp << 6) | (b & 0x3Fu);
    }
    // Smallest code point allowed for each length, indexed by len. It rejects overlong forms such
    // as C0 80, which would decode to 0.
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return false;
    }
    i += static_cast<std::size_t>(len);
    return true;
}

void encode(std::string& out, char32_t cp) { bs::appendUtf8(out, cp); }

char32_t mapCase(char32_t cp, bool toUpper) {
    if (cp < 0x80) {
        if (toUpper && cp >= 'a' && cp <= 'z') return cp - 32;
        if (!toUpper && cp >= 'A' && cp <= 'Z') return cp + 32;
        return cp;
    }
    const locale_t loc = utf8Locale();
    if (!loc) return cp;
    const auto w = static_cast<wint_t>(cp);
    // These functions map one character to one character, so 'ß' cannot become "SS" in upper case.
    const wint_t r = toUpper ? towupper_l(w, loc) : towlower_l(w, loc);
    return static_cast<char32_t>(r);
}

// Maps the code points of text[from, to) and appends them; invalid bytes are copied as they are.
void mapRange(std::string& out, std::string_view text, std::size_t from, std::size_t to, bool toUpper) {
    std::size_t i = from;
    while (i < to) {
        const std::size_t start = i;
        char32_t cp = 0;
        if (decode(text, i, cp))
            encode(out, mapCase(cp, toUpper));
        else
            out.append(text.substr(start, i - start));
    }
}

}  // namespace

std::string TextCase::upper(std::string_view text) {
    std::string out;
    // Only an estimate, since a mapped character may take a different number of bytes.
    out.reserve(text.size());
    mapRange(out, text, 0, text.size(), true);
    return out;
}

std::string TextCase::lower(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    mapRange(out, text, 0, text.size(), false);
    return out;
}

// Lowers the whole text, then raises its first code point alone: "hELLO wORLD" becomes "Hello
// world".
std::string TextCase::title(std::string_view text) {
    const std::string low = lower(text);
    if (low.empty()) return low;
    std::size_t end = 0;
    char32_t cp = 0;
    // Needed only for end, the length of the first character. An invalid first byte sets it to 1
    // and mapRange copies that byte as it is.
    decode(low, end, cp);
    std::string out;
    out.reserve(low.size());
    mapRange(out, low, 0, end, true);
    out.append(low, end, std::string::npos);
    return out;
}
