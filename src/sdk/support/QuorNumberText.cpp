/*
 * Converts numbers to text and back with std::to_chars and std::from_chars, which ignore the C
 * locale. The two floating-point parsers each handle signs and surrounding characters by their own
 * rules, and share readMantissaAndExponent to check the grammar and convert to compute the value.
 * Integer parsing is a separate digit loop with a range check. Writing goes through scientific
 * notation first, then rearranges its digits into fixed or exponent form.
 */
#include "sdk/support/QuorNumberText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace QuorUtils {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isSign(char c) {
    return c == '+' || c == '-';
}
// The white space that invariant number parsing skips around a number.
bool isNumberWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Shape of a validated decimal text: where the digits and the exponent are.
struct DecimalShape {
    // The sign is kept apart from the body because std::from_chars does not accept a leading plus.
    // The views point into the parsed text and are valid only as long as it is.
    bool negative = false;
    std::string_view body;      // mantissa and exponent, without the sign
    std::string_view integer;   // digits before the decimal point
    std::string_view fraction;  // digits after it
    long long exponent = 0;     // saturated, for telling overflow from underflow
};

// Reads mantissa and exponent from text[i..] into shape; returns the index after them, or npos.
std::size_t readMantissaAndExponent(std::string_view text, std::size_t i, DecimalShape& shape) {
    const std::size_t bodyStart = i;
    const std::size_t intStart = i;
    while (i < text.size() && isDigit(text[i])) ++i;
    shape.integer = text.substr(intStart, i - intStart);
    if (i < text.size() && text[i] == '.') {
        const std::size_t fracStart = ++i;
        while (i < text.size() && isDigit(text[i])) ++i;
        shape.fraction = text.substr(fracStart, i - fracStart);
    }
    // One side of the point may be empty, but not both: "5." and ".5" pass, "." and "e5" fail.
    if (shape.integer.empty() && shape.fraction.empty()) return std::string_view::npos;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < text.size() && isSign(text[i])) expNegative = text[i++] == '-';
        const std::size_t expStart = i;
        long long e = 0;
        while (i < text.size() && isDigit(text[i])) {
            // Further digits are consumed but no longer added once the value reaches 1000000000,
            // so it stays below ten times that and cannot overflow. Only its sign and rough size
            // matter, since std::from_chars reads the exponent again from the body.
            if (e < 1000000000) e = e * 10 + (text[i] - '0');
            ++i;
        }
        // An exponent mark needs digits after it, so "5e" and "5e-" are rejected as a whole
        // instead of being read as 5.
        if (i == expStart) return std::string_view::npos;
        shape.exponent = expNegative ? -e : e;
    }
    shape.body = text.substr(bodyStart, i - bodyStart);
    return i;
}

// Decimal exponent of the leading non-zero digit; the mantissa is known not to be all zeros.
long long leadingMagnitude(const DecimalShape& s) {
    // With exponent 0, "1234" gives 3 (four digits, the first at index 0) and "0.0012" gives -3
    // (first non-zero fraction digit at index 2).
    for (std::size_t k = 0; k < s.integer.size(); ++k) {
        if (s.integer[k] != '0') return static_cast<long long>(s.integer.size() - k - 1) + s.exponent;
    }
    for (std::size_t k = 0; k < s.fraction.size(); ++k) {
        if (s.fraction[k] != '0') return -static_cast<long long>(k + 1) + s.exponent;
    }
    return 0;
}

template <class F>
std::optional<F> convert(const DecimalShape& s) {
    F value = 0;
    const auto [ptr, ec] = std::from_chars(s.body.data(), s.body.data() + s.body.size(), value);
    // The error code is the same for overflow and underflow, so the leading digit's magnitude
    // decides: "1e400" has 400 and fails, "1e-400" has -400 and becomes zero.
    if (ec == std::errc::result_out_of_range) {
        // Too large fails; too small is zero.
        if (leadingMagnitude(s) > 0) return std::nullopt;
        value = 0;
    } else if (ec != std::errc() || ptr != s.body.data() + s.body.size()) {
        return std::nullopt;
    }
    if (!std::isfinite(value)) return std::nullopt;
    // The sign is applied last, so a negative text that underflows gives negative zero.
    return s.negative ? -value : value;
}

}  // namespace

std::string QuorNumberText::general(double value) {
    std::string out;
    appendGeneral(out, value);
    return out;
}

void QuorNumberText::appendGeneral(std::string& out, double value) {
    if (std::isnan(value)) {
        out += "NaN";
        return;
    }
    if (std::isinf(value)) {
        out += value > 0 ? "Infinity" : "-Infinity";
        return;
    }
    // Negative zero compares equal to zero and is caught here, so no sign is written for it.
    if (value == 0) {
        out += '0';
        return;
    }
    // 15 significant digits, correctly rounded: "d.dddddddddddddde+XX". Next to the largest double,
    // 15 digits round past it and would read back as an overflow; more digits keep such values readable.
    char buf[40];
    std::string_view sci;
    // Precision counts the digits after the point, so 14 means 15 significant digits. The largest
    // double needs all three rounds: 1.79769313486232e+308 and 1.797693134862316e+308 both
    // overflow when read back, while 1.7976931348623157e+308 does not.
    for (int precision = 14; precision <= 16; ++precision) {
        const auto res =
            std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, precision);
        sci = std::string_view(buf, static_cast<std::size_t>(res.ptr - buf));
        double back = 0;
        if (std::from_chars(sci.data(), sci.data() + sci.size(), back).ec != std::errc::result_out_of_range)
            break;
    }
    std::size_t i = 0;
    const bool negative = sci[0] == '-';
    if (negative) ++i;
    std::string digits;
    digits += sci[i++];
    // The point is there in each case because the precision is at least 14.
    ++i;  // decimal point
    while (sci[i] != 'e') digits += sci[i++];
    ++i;
    const bool expNegative = sci[i] == '-';
    ++i;
    int exponent = 0;
    for (; i < sci.size(); ++i) exponent = exponent * 10 + (sci[i] - '0');
    if (expNegative) exponent = -exponent;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    if (negative) out += '-';
    // Fixed notation covers exponents -4 to 14; with 15 digits or fewer, the last digit then needs
    // no more than 14 padding zeros.
    if (exponent > -5 && exponent < 15) {
        if (exponent >= 0) {
            // The integer part has exponent + 1 digits. For 60 the digits "6" are padded to two
            // places; for 123.45 the digits "12345" are split after the third.
            const std::size_t intLen = static_cast<std::size_t>(exponent) + 1;
            if (digits.size() <= intLen) {
                out += digits;
                out.append(intLen - digits.size(), '0');
            } else {
                out.append(digits, 0, intLen);
                out += '.';
                out.append(digits, intLen, std::string::npos);
            }
        } else {
            out += "0.";
            // Zeros between the point and the first digit: 0.0001 has exponent -4, so three zeros
            // precede the "1".
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out += digits;
        }
        return;
    }
    out += digits[0];
    if (digits.size() > 1) {
        out += '.';
        out.append(digits, 1, std::string::npos);
    }
    out += 'E';
    out += exponent < 0 ? '-' : '+';
    const int magnitude = exponent < 0 ? -exponent : exponent;
    // The exponent has at least two digits, as in "1E+15" and "1.5E-05", and three when needed.
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
}

std::optional<double> QuorNumberText::parseFloatingRun(std::string_view text) {
    DecimalShape shape;
    std::size_t i = 0;
    bool leadingSign = false;
    if (i < text.size() && isSign(text[i])) {
        leadingSign = true;
        shape.negative = text[i++] == '-';
    }
    i = readMantissaAndExponent(text, i, shape);
    if (i == std::string_view::npos) return std::nullopt;
    // A trailing sign counts only without a leading one: "5-" is -5, while "-5-" leaves a
    // character over and fails below.
    if (i < text.size() && isSign(text[i]) && !leadingSign) shape.negative = text[i++] == '-';
    if (i != text.size()) return std::nullopt;
    return convert<double>(shape);
}

std::optional<std::int32_t> QuorNumberText::parseInt32(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isNumberWhite(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && isSign(text[i])) negative = text[i++] == '-';
    const std::size_t digitsStart = i;
    long long value = 0;
    // The negative limit is one larger, 2147483648, so "-2147483648" is accepted and "2147483648"
    // is not. Checking after each digit also keeps the long long far from overflow, however long
    // the text is.
    const long long limit = negative ? -static_cast<long long>(std::numeric_limits<std::int32_t>::min())
                                     : std::numeric_limits<std::int32_t>::max();
    while (i < text.size() && isDigit(text[i])) {
        value = value * 10 + (text[i] - '0');
        if (value > limit) return std::nullopt;
        ++i;
    }
    // Rejects empty text, white space alone and a bare sign.
    if (i == digitsStart) return std::nullopt;
    while (i < text.size() && isNumberWhite(text[i])) ++i;
    if (i != text.size()) return std::nullopt;
    return static_cast<std::int32_t>(negative ? -value : value);
}

// Unlike parseFloatingRun, this skips outer white space and refuses a trailing sign. White space
// between sign and digits fails. The text is converted straight to float, which avoids rounding
// twice through double.
std::optional<float> QuorNumberText::parseFloat(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isNumberWhite(text[i])) ++i;
    DecimalShape shape;
    if (i < text.size() && isSign(text[i])) shape.negative = text[i++] == '-';
    i = readMantissaAndExponent(text, i, shape);
    if (i == std::string_view::npos) return std::nullopt;
    while (i < text.size() && isNumberWhite(text[i])) ++i;
    if (i != text.size()) return std::nullopt;
    return convert<float>(shape);
}

}  // namespace QuorUtils
