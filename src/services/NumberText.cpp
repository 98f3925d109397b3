/*
 * Converts ints and floats to text and back, using a caller-supplied decimal separator for floats.
 * formatFloat lets snprintf do the rounding, then lays the digits out itself so that the separator
 * and exponent style do not depend on the C library. The parsers trim white space, check the text
 * character by character and only then call strtoll or strtof; input that does not fit the grammar
 * gives an empty optional instead of a partial result.
 */
#include "services/NumberText.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

std::string NumberText::formatInt(int value) { return std::to_string(value); }

std::string NumberText::formatFloat(float value, const bs::NumberFormat& format) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Negative zero also compares equal to 0, so it is written without a sign.
    if (value == 0.f) return "0";
    // Seven significant digits, rounded once, then laid out as fixed or scientific.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6e", static_cast<double>(value));
    // buf: [-]d.dddddde[+-]XX
    std::string s(buf);
    const bool negative = s[0] == '-';
    if (negative) s.erase(0, 1);
    const std::size_t e = s.find('e');
    // Joins the digit before the point to those after it: 1234.5 prints as "1.234500e+03", giving
    // "1234500" here and "12345" once the trailing zeros are dropped, with exponent 3.
    std::string digits = s.substr(0, 1) + s.substr(2, e - 2);
    const int exponent = std::atoi(s.c_str() + e + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string out;
    // Exponents -4 to 6 are laid out as fixed, the others as scientific: 1000000 stays "1000000",
    // while 10000000 becomes "1E+07".
    if (exponent > -5 && exponent < 7) {
        if (exponent >= 0) {
            // The integer part needs exponent + 1 digits. For 1200 the trimmed digits are "12"
            // with exponent 3, so the loop below pads them back to "1200".
            std::string intPart = digits.substr(0, std::min<std::size_t>(digits.size(), static_cast<std::size_t>(exponent) + 1));
            while (intPart.size() < static_cast<std::size_t>(exponent) + 1) intPart += '0';
            std::string frac = digits.size() > static_cast<std::size_t>(exponent) + 1 ? digits.substr(static_cast<std::size_t>(exponent) + 1) : "";
            out = intPart + (frac.empty() ? "" : std::string(1, format.decimalSeparator) + frac);
        } else {
            // Here 0.00015 has digits "15" and exponent -4, so three zeros go between the
            // separator and the digits.
            out = std::string("0") + format.decimalSeparator + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
        }
    } else {
        out = digits.substr(0, 1);
        if (digits.size() > 1) out += std::string(1, format.decimalSeparator) + digits.substr(1);
        char ex[16];
        std::snprintf(ex, sizeof ex, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        out += ex;
    }
    return negative ? "-" + out : out;
}

namespace {
std::string trim(const std::string& t) {
    const auto b = t.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    const auto e = t.find_last_not_of(" \t\r\n");
    return t.substr(b, e - b + 1);
}
}  // namespace

std::optional<int> NumberText::parseInt(const std::string& text) {
    const std::string t = trim(text);
    if (t.empty()) return std::nullopt;
    std::size_t i = 0;
    if (t[0] == '-' || t[0] == '+') i = 1;
    if (i == t.size()) return std::nullopt;
    // strtoll would stop quietly at the first foreign character and return what it had, so "12abc"
    // has to be refused here.
    for (std::size_t k = i; k < t.size(); ++k)
        if (t[k] < '0' || t[k] > '9') return std::nullopt;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // reject a good number.
    errno = 0;
    const long long v = std::strtoll(t.c_str(), nullptr, 10);
    if (errno == ERANGE || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(v);
}

std::optional<float> NumberText::parseFloat(const std::string& text, const bs::NumberFormat& format) {
    const std::string t = trim(text);
    if (t.empty()) return std::nullopt;
    if (t == "NaN") return std::numeric_limits<float>::quiet_NaN();
    if (t == "Infinity" || t == "+Infinity") return std::numeric_limits<float>::infinity();
    if (t == "-Infinity") return -std::numeric_limits<float>::infinity();
    // Rewrite into the C locale's form: only the device's decimal separator is accepted.
    std::string c;
    bool seenDigit = false, seenPoint = false, seenExp = false;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char ch = t[i];
        if (ch >= '0' && ch <= '9') {
            seenDigit = true;
            c += ch;
        } else if (ch == format.decimalSeparator && !seenPoint && !seenExp) {
            seenPoint = true;
            c += '.';
        } else if ((ch == 'e' || ch == 'E') && seenDigit && !seenExp) {
            seenExp = true;
            c += 'e';
            // Takes the exponent's sign together with the 'e', because the branch below accepts a
            // sign only as the first character.
            if (i + 1 < t.size() && (t[i + 1] == '+' || t[i + 1] == '-')) c += t[++i];
        } else if ((ch == '-' || ch == '+') && i == 0) {
            c += ch;
        } else {
            return std::nullopt;
        }
    }
    // A seen digit guarantees that c is not empty, so back() may be called. Texts such as "-" and
    // "1E+" end here.
    if (!seenDigit || c.back() == 'e' || c.back() == '+' || c.back() == '-') return std::nullopt;
    char* end = nullptr;
    const float v = std::strtof(c.c_str(), &end);
    if (end != c.c_str() + c.size()) return std::nullopt;
    return v;
}
