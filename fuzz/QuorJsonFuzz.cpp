/*
 * Decodes the input as JSON, encodes the resulting tree, decodes that text again, and traps if the
 * encoding or the second decoding fails or the two trees differ. The comparison walks both trees
 * together and allows a small error in numbers only. The first success flag is not examined, so
 * the value returned for malformed text must survive the round trip as well.
 */
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "sdk/support/QuorJSON.h"
#include "sdk/support/QuorJsonTable.h"

using QuorUtils::QuorJSON;
using QuorUtils::QuorJsonValue;

namespace {

// The writer keeps 15 significant digits, so numbers come back only nearly equal.
bool nearlyEqual(const QuorJsonValue& a, const QuorJsonValue& b) {
    if (a.kind() != b.kind()) return false;
    if (a.isNumber()) {
        const double x = *a.number(), y = *b.number();
        // Plain equality comes first because equal infinities subtract to NaN, which would fail
        // the tolerance test. The tolerance is relative: values near 1000 may differ by about
        // 1e-11.
        return x == y || std::fabs(x - y) <= 1e-14 * std::fmax(std::fabs(x), std::fabs(y));
    }
    if (a.isList()) {
        if (a.list()->size() != b.list()->size()) return false;
        for (std::size_t i = 0; i < a.list()->size(); ++i) {
            if (!nearlyEqual((*a.list())[i], (*b.list())[i])) return false;
        }
        return true;
    }
    if (a.isTable()) {
        if (a.table()->size() != b.table()->size()) return false;
        for (const auto& [key, value] : *a.table()) {
            const QuorJsonValue* other = b.find(key);
            if (other == nullptr || !nearlyEqual(value, *other)) return false;
        }
        return true;
    }
    return a == b;
}

}  // namespace

// Whatever the text, decoding must not crash, and a decoded tree must write and read back the same.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    bool success = false;
    const QuorJsonValue value = QuorJSON::JsonDecode(text, success);
    const std::optional<std::string> written = QuorJSON::JsonEncode(value);
    if (!written) __builtin_trap();
    bool again = false;
    const QuorJsonValue reread = QuorJSON::JsonDecode(*written, again);
    if (!again || !nearlyEqual(value, reread)) __builtin_trap();
    (void)value.text();
    (void)QuorJSON::FormatJson(text);
    return 0;
}
