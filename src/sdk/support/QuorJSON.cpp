/*
 * Turns JSON text into QuorJsonValue trees, writes trees back as compact text, and re-indents JSON
 * text. Decoding is recursive descent: ParseValue peeks at the next token and hands over to the
 * parser for that kind, and all of them share one Reader and move one index past what they
 * consume. A failure clears the success flag, which objects and arrays test after each step so
 * that it ends the whole decode. Encoding recurses through SerializeValue in the same way, with
 * false as the failure signal. FormatJson works on characters alone and builds no tree.
 */
#include "sdk/support/QuorJSON.h"

#include "platform/core/Utf8.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "sdk/support/QuorJsonTable.h"
#include "sdk/support/QuorNumberText.h"

namespace QuorUtils {
namespace {

// Deeper nesting fails the decode instead of exhausting the stack on hostile text.
constexpr int kMaxDepth = 500;

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The character array and the scratch builder of string tokens, shared by all steps of one decode.
// Indices count bytes of the UTF-8 text; where a rule counts characters, the UTF-16 count is used.
struct Reader {
    const char* json;
    std::size_t length;
    std::string builder;
};

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

unsigned hexValue(char c) {
    if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
    return static_cast<unsigned>(c - 'A' + 10);
}

// Leaves advancing to the caller, and may leave a partial value in out when it returns false. For
// "00e9" out goes 0, 0, 14, then 14 * 16 + 9 = 233.
bool readHex4(const Reader& r, std::size_t at, unsigned& out) {
    if (at + 4 > r.length) return false;
    out = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        if (!isHexDigit(r.json[at + k])) return false;
        out = out * 16 + hexValue(r.json[at + k]);
    }
    return true;
}

// Length of the well-formed UTF-8 sequence at `at`, or 0 with `subpart` set to the length of its
// maximal ill-formed prefix (at least 1), which stands for one U+FFFD.
std::size_t utf8Sequence(const Reader& r, std::size_t at, std::size_t& subpart) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(r.json[at + k]); };
    const unsigned char lead = byte(0);
    std::size_t need = 0;
    // Only the first continuation byte has a narrowed range. E0 and F0 raise its lower bound to
    // rule out overlong forms, ED lowers the upper bound to rule out encoded surrogates, and F4
    // lowers it to stay within U+10FFFF.
    unsigned char lo = 0x80, hi = 0xBF;
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2;
        if (lead == 0xE0) lo = 0xA0;
        if (lead == 0xED) hi = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3;
        if (lead == 0xF0) lo = 0x90;
        if (lead == 0xF4) hi = 0x8F;
    } else {
        // A stray continuation byte, C0, C1 or anything above F4 can't begin a sequence, so it is
        // replaced on its own.
        subpart = 1;
        return 0;
    }
    for (std::size_t k = 1; k <= need; ++k) {
        const bool inRange =
            at + k < r.length && byte(k) >= (k == 1 ? lo : 0x80) && byte(k) <= (k == 1 ? hi : 0xBF);
        if (!inRange) {
            // The k bytes before the mismatch belong together. E2 82 followed by the letter a
            // gives 2, and the a is then read as a character of its own.
            subpart = k;
            return 0;
        }
    }
    return need + 1;
}

// Whether at least `count` UTF-16 characters remain from `at`.
bool utf16Remaining(const Reader& r, std::size_t at, std::size_t count) {
    std::size_t units = 0;
    while (at < r.length && units < count) {
        std::size_t subpart = 0;
        const std::size_t len = utf8Sequence(r, at, subpart);
        // Four bytes encode a character outside the Basic Multilingual Plane, which takes a
        // surrogate pair in UTF-16. An ill-formed prefix counts as the one unit of its U+FFFD.
        units += len == 4 ? 2 : 1;
        at += len != 0 ? len : subpart;
    }
    return units >= count;
}

void appendUtf8(std::string& out, std::uint32_t cp) { bs::appendUtf8(out, static_cast<char32_t>(cp)); }

void EatWhitespace(const Reader& r, std::size_t& index) {
    while (index < r.length) {
        const char c = r.json[index];
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') break;
        ++index;
    }
}

// Needs index to be at most r.length, or the unsigned subtraction would wrap. Only the prefix is
// compared, so "trueish" yields the true token and leaves "ish" unread.
bool keywordAt(const Reader& r, std::size_t index, std::string_view word) {
    return r.length - index >= word.size() && std::memcmp(r.json + index, word.data(), word.size()) == 0;
}

// Consumes a punctuation mark or a whole keyword, but only the first character of a string or
// number. That is why the callers decide with LookAhead and let ParseString and ParseNumber start
// from the untouched index. TOKEN_NONE means either the end of the text or a character that begins
// no token.
int NextToken(const Reader& r, std::size_t& index) {
    EatWhitespace(r, index);
    if (index == r.length) return QuorJSON::TOKEN_NONE;
    const char c = r.json[index];
    ++index;
    switch (c) {
        case '{':
            return QuorJSON::TOKEN_CURLY_OPEN;
        case '}':
            return QuorJSON::TOKEN_CURLY_CLOSE;
        case '[':
            return QuorJSON::TOKEN_SQUARED_OPEN;
        case ']':
            return QuorJSON::TOKEN_SQUARED_CLOSE;
        case ',':
            return QuorJSON::TOKEN_COMMA;
        case '"':
            return QuorJSON::TOKEN_STRING;
        case ':':
            return QuorJSON::TOKEN_COLON;
        case '-':
        case '0':
        case '1':
        case '2':
        case '3':
        case '4':
        case '5':
        case '6':
        case '7':
        case '8':
        case '9':
            return QuorJSON::TOKEN_NUMBER;
        default:
            break;
    }
    // Step back so that the keywords are compared from their first letter. If none matches, the
    // index stays on the unknown character.
    --index;
    if (keywordAt(r, index, "false")) {
        index += 5;
        return QuorJSON::TOKEN_FALSE;
    }
    if (keywordAt(r, index, "true")) {
        index += 4;
        return QuorJSON::TOKEN_TRUE;
    }
    if (keywordAt(r, index, "null")) {
        index += 4;
        return QuorJSON::TOKEN_NULL;
    }
    return QuorJSON::TOKEN_NONE;
}

// The index is a copy, so the caller's position doesn't move, not even past whitespace.
int LookAhead(const Reader& r, std::size_t index) {
    return NextToken(r, index);
}

bool isNumberChar(char c) {
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E';
}

// The returned index is inclusive: for "12," starting at 0 it is 1. ParseValue gets here only
// after a number token, so the run holds at least one character.
std::size_t GetLastIndexOfNumber(const Reader& r, std::size_t index) {
    std::size_t last = index;
    while (last < r.length && isNumberChar(r.json[last])) ++last;
    return last - 1;
}

// The run is cut by character set, not by number grammar, so "1-2" reaches parseFloatingRun as one
// piece instead of ending before the sign. The index moves past the run even when the conversion
// fails, and the result is then 0.
double ParseNumber(const Reader& r, std::size_t& index, bool& success) {
    EatWhitespace(r, index);
    const std::size_t last = GetLastIndexOfNumber(r, index);
    const std::size_t charLength = last - index + 1;
    const std::optional<double> number =
        QuorNumberText::parseFloatingRun(std::string_view(r.json + index, charLength));
    success = number.has_value();
    index = last + 1;
    return number.value_or(0.0);
}

// Nothing for the null result; the empty string with `success` cleared for a bad \u escape.
std::optional<std::string> ParseString(Reader& r, std::size_t& index, bool& success) {
    std::string& s = r.builder;
    s.clear();
    EatWhitespace(r, index);
    if (index < r.length) ++index;  // the opening quote, or whatever stands in its place
    while (index < r.length) {
        // Copy a run of plain ASCII at once.
        std::size_t run = index;
        while (run < r.length) {
            const auto b = static_cast<unsigned char>(r.json[run]);
            // These are the only bytes that need a closer look. Anything else below 0x80, a raw
            // line break included, is copied as it stands.
            if (b == '"' || b == '\\' || b >= 0x80) break;
            ++run;
        }
        s.append(r.json + index, run - index);
        index = run;
        if (index == r.length) break;

        const char c = r.json[index];
        if (c == '"') {
            ++index;
            // s refers to the shared builder, so this returns a copy and the builder keeps its
            // capacity for the next string.
            return s;
        }
        if (c != '\\') {
            std::size_t subpart = 0;
            const std::size_t len = utf8Sequence(r, index, subpart);
            if (len != 0) {
                s.append(r.json + index, len);
                index += len;
            } else {
                s += kReplacement;
                index += subpart;
            }
            continue;
        }

        // Step onto the character after the backslash. If the text ends here, the string counts as
        // unterminated.
        ++index;
        if (index == r.length) break;
        const char e = r.json[index];
        if (static_cast<unsigned char>(e) >= 0x80) {
            // Any other character after a backslash is dropped with it, and a character is all of its
            // bytes. One outside the Basic Multilingual Plane (two UTF-16 units) goes whole as well, so
            // no half of a surrogate pair is left behind; a broken sequence goes as far as the U+FFFD it
            // would have read as.
            std::size_t subpart = 0;
            const std::size_t len = utf8Sequence(r, index, subpart);
            index += len != 0 ? len : subpart;
            continue;
        }
        ++index;
        switch (e) {
            case '"':
            case '\\':
            case '/':
                s += e;
                break;
            case 'b':
                s += '\b';
                break;
            case 'f':
                s += '\f';
                break;
            case 'n':
                s += '\n';
                break;
            case 'r':
                s += '\r';
                break;
            case 't':
                s += '\t';
                break;
            case 'u': {
                unsigned unit = 0;
                if (!readHex4(r, index, unit)) {
                    success = false;
                    if (utf16Remaining(r, index, 4)) return std::string();
                    return std::nullopt;
                }
                index += 4;
                std::uint32_t cp = unit;
                if (unit >= 0xD800 && unit <= 0xDBFF) {
                    // A high half must be followed at once by an escaped low half; the two make one
                    // character.
                    unsigned low = 0;
                    if (index + 1 < r.length && r.json[index] == '\\' && r.json[index + 1] == 'u' &&
                        readHex4(r, index + 2, low) && low >= 0xDC00 && low <= 0xDFFF) {
                        // Skips the second escape whole: backslash, u and four digits.
                        index += 6;
                        // Each half carries ten bits. D83D and DE00 give 0x10000 + (0x3D << 10) +
                        // 0x200 = 0x1F600.
                        cp = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                    } else {
                        success = false;
                        return std::string();
                    }
                } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
                    // A low half without a high half before it is no character and has no valid
                    // UTF-8 form.
                    success = false;
                    return std::string();
                }
                appendUtf8(s, cp);
                break;
            }
            default:
                break;  // an unknown escape drops both characters
        }
    }
    // The text ended before the closing quote.
    success = false;
    return std::nullopt;
}

// Declared ahead because objects and arrays contain values, which may again be objects or arrays.
QuorJsonValue ParseValue(Reader& r, std::size_t& index, bool& success, int depth);

// Starts with the index before the opening brace. Commas are skipped wherever a name may stand and
// are not required, so {,"a":1,,} has one member and {"a":1 "b":2} has two. When a name repeats,
// table.set keeps the last value.
QuorJsonValue ParseObject(Reader& r, std::size_t& index, bool& success, int depth) {
    QuorJsonTable table;
    NextToken(r, index);
    while (true) {
        const int token = LookAhead(r, index);
        if (token == QuorJSON::TOKEN_NONE) {
            success = false;
            return {};
        }
        if (token == QuorJSON::TOKEN_COMMA) {
            NextToken(r, index);
            continue;
        }
        if (token == QuorJSON::TOKEN_CURLY_CLOSE) {
            NextToken(r, index);
            return QuorJsonValue(std::move(table));
        }
        std::optional<std::string> name = ParseString(r, index, success);
        if (!success) return {};
        if (NextToken(r, index) != QuorJSON::TOKEN_COLON) {
            success = false;
            return {};
        }
        QuorJsonValue value = ParseValue(r, index, success, depth);
        if (!success) return {};
        // name holds a string here, because ParseString returns nothing only when it also clears
        // success.
        table.set(std::move(*name), std::move(value));
    }
}

// Treats commas as ParseObject does: [1 2] has two elements and [,1,,] has one. A closing brace in
// place of the bracket isn't handled here, so it goes to ParseValue, which rejects it.
QuorJsonValue ParseArray(Reader& r, std::size_t& index, bool& success, int depth) {
    QuorJsonList list;
    NextToken(r, index);
    while (true) {
        const int token = LookAhead(r, index);
        if (token == QuorJSON::TOKEN_NONE) {
            success = false;
            return {};
        }
        if (token == QuorJSON::TOKEN_COMMA) {
            NextToken(r, index);
            continue;
        }
        if (token == QuorJSON::TOKEN_SQUARED_CLOSE) {
            NextToken(r, index);
            return QuorJsonValue(std::move(list));
        }
        QuorJsonValue value = ParseValue(r, index, success, depth);
        if (!success) return {};
        list.push_back(std::move(value));
    }
}

// Chooses by the next token without consuming it, since the chosen parser steps over its own
// opening character. Only the keywords, which have no parser, are consumed here.
QuorJsonValue ParseValue(Reader& r, std::size_t& index, bool& success, int depth) {
    const int token = LookAhead(r, index);
    switch (token) {
        case QuorJSON::TOKEN_STRING: {
            std::optional<std::string> s = ParseString(r, index, success);
            return s ? QuorJsonValue(std::move(*s)) : QuorJsonValue();
        }
        case QuorJSON::TOKEN_NUMBER:
            return QuorJsonValue(ParseNumber(r, index, success));
        case QuorJSON::TOKEN_CURLY_OPEN:
        case QuorJSON::TOKEN_SQUARED_OPEN: {
            // depth counts the containers already open around this value. It starts at 0 in
            // JsonDecode, so 500 nested brackets decode and the 501st fails.
            if (depth >= kMaxDepth) {
                success = false;
                return {};
            }
            return token == QuorJSON::TOKEN_CURLY_OPEN ? ParseObject(r, index, success, depth + 1)
                                                       : ParseArray(r, index, success, depth + 1);
        }
        case QuorJSON::TOKEN_TRUE:
            NextToken(r, index);
            return QuorJsonValue(true);
        case QuorJSON::TOKEN_FALSE:
            NextToken(r, index);
            return QuorJsonValue(false);
        case QuorJSON::TOKEN_NULL:
            NextToken(r, index);
            // The same null value as after a failure; only the success flag tells them apart.
            return {};
        default:
            break;
    }
    // Empty text, an unknown character, and a comma, colon or closing bracket where a value should
    // stand all end here.
    success = false;
    return {};
}

bool SerializeValue(const QuorJsonValue& value, std::string& builder);

// Copies unescaped stretches in one append and breaks them only at a character that needs an
// escape. For a"b it appends a, then the escaped quote, sets start to 2, and the final append adds
// b. UTF-8 bytes above ASCII pass through unchanged.
void SerializeString(std::string_view s, std::string& builder) {
    builder += '"';
    std::size_t start = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char* escape = nullptr;
        switch (s[i]) {
            case '\b':
                escape = "\\b";
                break;
            case '\t':
                escape = "\\t";
                break;
            case '\n':
                escape = "\\n";
                break;
            case '\f':
                escape = "\\f";
                break;
            case '\r':
                escape = "\\r";
                break;
            case '"':
                escape = "\\\"";
                break;
            case '\\':
                escape = "\\\\";
                break;
            default:
                // Continues the for loop, not the switch, so the character stays part of the
                // pending stretch.
                continue;
        }
        builder.append(s.data() + start, i - start);
        builder += escape;
        start = i + 1;
    }
    builder.append(s.data() + start, s.size() - start);
    builder += '"';
}

bool SerializeNumber(double number, std::string& builder) {
    // One such number stops the whole encode: false climbs through every enclosing container to
    // JsonEncode.
    if (!std::isfinite(number)) return false;
    QuorNumberText::appendGeneral(builder, number);
    return true;
}

bool SerializeObject(const QuorJsonTable& table, std::string& builder) {
    builder += '{';
    bool first = true;
    for (const QuorJsonTable::Entry& e : table) {
        if (!first) builder += ", ";
        SerializeString(e.first, builder);
        builder += ':';
        // The builder keeps the half-written object on failure, which does no harm because
        // JsonEncode then returns nothing instead of the text.
        if (!SerializeValue(e.second, builder)) return false;
        first = false;
    }
    builder += '}';
    return true;
}

bool SerializeArray(const QuorJsonList& list, std::string& builder) {
    builder += '[';
    bool first = true;
    for (const QuorJsonValue& v : list) {
        if (!first) builder += ", ";
        if (!SerializeValue(v, builder)) return false;
        first = false;
    }
    builder += ']';
    return true;
}

// Each accessor is dereferenced only in the case of its own kind, so a new kind needs a case of
// its own here.
bool SerializeValue(const QuorJsonValue& value, std::string& builder) {
    switch (value.kind()) {
        case QuorJsonValue::Kind::Null:
            builder += "null";
            return true;
        case QuorJsonValue::Kind::String:
            SerializeString(*value.string(), builder);
            return true;
        case QuorJsonValue::Kind::Table:
            return SerializeObject(*value.table(), builder);
        case QuorJsonValue::Kind::List:
            return SerializeArray(*value.list(), builder);
        case QuorJsonValue::Kind::Boolean:
            builder += *value.boolean() ? "true" : "false";
            return true;
        case QuorJsonValue::Kind::Number:
            return SerializeNumber(*value.number(), builder);
    }
    // All six cases return, so only a kind outside them gets here and counts as a failure.
    return false;
}

void writeLineBreak(std::string& out, long depth) {
    out += '\n';
    for (long k = 0; k < depth; ++k) out += QuorJSON::INDENT_STRING;
}

}  // namespace

QuorJsonValue QuorJSON::JsonDecode(std::string_view json) {
    bool success = true;
    // The flag is dropped, so a caller of this overload can't tell a decoded null from failed
    // text.
    return JsonDecode(json, success);
}

QuorJsonValue QuorJSON::JsonDecode(std::string_view json, bool& success) {
    // ParseString only ever clears the flag, and ParseObject tests it right afterwards, so it has
    // to start out true.
    success = true;
    // The Reader points into the caller's text, which must stay alive and unchanged until the
    // decode returns.
    Reader r{json.data(), json.size(), std::string()};
    r.builder.reserve(BUILDER_CAPACITY);
    std::size_t index = 0;
    return ParseValue(r, index, success, 0);
}

QuorJsonValue QuorJSON::JsonDecode(const char* json) {
    bool success = true;
    return JsonDecode(json, success);
}

QuorJsonValue QuorJSON::JsonDecode(const char* json, bool& success) {
    success = true;
    // Checked first because building a string_view from a null pointer would read through it to
    // find the length.
    if (json == nullptr) return {};
    return JsonDecode(std::string_view(json), success);
}

std::optional<std::string> QuorJSON::JsonEncode(const QuorJsonValue& json) {
    std::string builder;
    builder.reserve(BUILDER_CAPACITY);
    if (!SerializeValue(json, builder)) return std::nullopt;
    return builder;
}

// Makes three passes: put a space after the commas, shorten a doubled space after a comma, then
// add line breaks and indents while tracking quotes and bracket depth. It doesn't validate, so
// malformed text is re-indented as far as it goes.
std::string QuorJSON::FormatJson(std::string_view jsonString) {
    std::string spaced;
    spaced.reserve(jsonString.size() + jsonString.size() / 4);
    for (const char c : jsonString) {
        spaced += c;
        if (c == ',') spaced += ' ';
    }
    std::string text;
    text.reserve(spaced.size());
    for (std::size_t i = 0; i < spaced.size();) {
        // A comma that already had its space has two after the first pass. This brings [1,2] and
        // [1, 2] to the same text before the layout pass.
        if (spaced.compare(i, 3, ",  ") == 0) {
            text += ", ";
            i += 3;
        } else {
            text += spaced[i++];
        }
    }

    std::string out;
    out.reserve(text.size() * 2);
    bool quoted = false;
    long depth = 0;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char c = text[i];
        switch (c) {
            case '"': {
                out += c;
                std::size_t backslashes = 0;
                // A quote after an odd number of backslashes is escaped and doesn't end the
                // string. After an even number, as in "a\\", the backslashes escape each other and
                // the quote is a real one.
                for (std::size_t j = i; j > 0 && text[j - 1] == '\\'; --j) ++backslashes;
                if (backslashes % 2 == 0) quoted = !quoted;
                break;
            }
            case ',':
                out += c;
                if (!quoted) writeLineBreak(out, depth);
                break;
            case ':':
                out += c;
                if (!quoted) out += ' ';
                break;
            case '{':
            case '[':
                // An opening bracket directly followed by a closing one gets no line break and no
                // deeper level. The closing case makes the matching test on the character before
                // it, so [] stays together and the depth stays balanced.
                out += c;
                // A bracket that ends the text opens nothing more.
                if (!quoted && i + 1 < n && text[i + 1] != ']' && text[i + 1] != '}')
                    writeLineBreak(out, ++depth);
                break;
            case '}':
            case ']':
                // A closing bracket that starts the text, or one too many, leaves the depth at 0.
                if (!quoted && i > 0 && text[i - 1] != '[' && text[i - 1] != '{') {
                    // The depth drops before the break is written, so the closing bracket lines up
                    // with the line that opened it. For {"a":1} the member is indented by one
                    // level and the final brace by none.
                    if (depth > 0) --depth;
                    writeLineBreak(out, depth);
                }
                out += c;
                break;
            default:
                out += c;
                break;
        }
    }
    return out;
}

}  // namespace QuorUtils
