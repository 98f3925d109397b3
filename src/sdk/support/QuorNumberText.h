#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace QuorUtils {

// Culture-invariant number texts as the SDK writes and reads them, independent of the C locale.
class QuorNumberText {
public:
    // General format with up to 15 significant digits: fixed notation for decimal exponents -5 < e < 15
    // ("60", "0.95", "0.0001"), otherwise "1E+15", "1.5E-05"; negative zero is "0"; non-finite values
    // are "NaN", "Infinity" and "-Infinity".
    static std::string general(double value);
    static void appendGeneral(std::string& out, double value);

    // A JSON number run: one optional sign, leading or trailing, digits with an optional decimal point
    // (at least one digit), an optional exponent with its own sign. A magnitude too large for a double
    // fails; one too small gives zero.
    static std::optional<double> parseFloatingRun(std::string_view text);

    // Integer text: optional white space around, one optional leading sign, decimal digits, in range.
    static std::optional<std::int32_t> parseInt32(std::string_view text);

    // Decimal text for a float: optional white space around, one optional leading sign, digits with an
    // optional decimal point and exponent; finite results only.
    static std::optional<float> parseFloat(std::string_view text);
};

}  // namespace QuorUtils
