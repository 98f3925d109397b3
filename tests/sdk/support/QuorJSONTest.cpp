/*
 * Pins down the JSON reader, writer and reindenter through tables of named cases, each run by one
 * parameterised test. The reader is lenient about commas and trailing text, so the tables record
 * what it accepts as well as what it rejects, and which value accompanies a failure. Encoding
 * returns an optional that is empty when a number cannot be written. Round-trip tests join the two
 * halves by decoding written text and comparing the trees.
 */
#include "sdk/support/QuorJSON.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "sdk/support/QuorJsonTable.h"

using QuorUtils::QuorJSON;
using QuorUtils::QuorJsonList;
using QuorUtils::QuorJsonTable;
using QuorUtils::QuorJsonValue;

namespace {

// Builds a table value from braces, so that expected trees in the case lists can nest like the
// JSON they describe.
QuorJsonValue T(std::initializer_list<QuorJsonTable::Entry> entries) {
    return QuorJsonValue(QuorJsonTable(entries));
}
QuorJsonValue L(std::initializer_list<QuorJsonValue> items) {
    return QuorJsonValue(QuorJsonList(items));
}
// A default-constructed value is JSON null. It serves both as a legitimate expected value and as
// the result of many failed decodes, so the success flag has to tell the two apart.
const QuorJsonValue Null;

// The expected value counts for failing cases too, since a failure may give null, 0.0 or an empty
// string depending on where it happens.
struct DecodeCase {
    const char* name;
    std::string text;
    bool success;
    QuorJsonValue expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name when a case fails,
// instead of a dump of the object's bytes.
std::ostream& operator<<(std::ostream& os, const DecodeCase& c) {
    return os << c.name;
}

class JsonDecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(JsonDecodeTest, DecodesAsTheReaderRulesSay) {
    const DecodeCase& c = GetParam();
    // Starts as the opposite of the expected flag, so a decoder that never writes it fails the
    // case.
    bool success = !c.success;
    const QuorJsonValue value = QuorJSON::JsonDecode(c.text, success);
    EXPECT_EQ(success, c.success);
    // Encoding the result for the message can itself fail, for NaN or infinity, hence the fallback
    // text.
    EXPECT_TRUE(value == c.expected) << "got " << QuorJSON::JsonEncode(value).value_or("<unwritable>");
}

// Commas are skipped wherever they appear inside a container, and may be missing, so [,1,,2,]
// gives two items. A key's first character is dropped once it passes as the start of a token:
// {1abc":1} yields "abc" and {trueX":5} yields "rueX", while {abc":1} fails because a bare letter
// starts nothing. Reading stops after the first complete value, so later text is ignored. A
// failure anywhere inside a container turns the whole result into null, with no partial tree. Form
// feed is not among the skipped blanks.
INSTANTIATE_TEST_SUITE_P(
    Structure, JsonDecodeTest,
    ::testing::Values(DecodeCase{"EmptyTextFails", "", false, Null},
                      DecodeCase{"BlankTextFails", " \t\r\n", false, Null},
                      DecodeCase{"EmptyObject", "{}", true, T({})},
                      DecodeCase{"EmptyArray", " [ ] ", true, L({})},
                      DecodeCase{"Nested", R"({"a":[1,{"b":null}],"c":"d"})", true,
                                 T({{"a", L({1, T({{"b", Null}})})}, {"c", "d"}})},
                      DecodeCase{"TrailingGarbageIgnored", R"({"a":1}garbage)", true, T({{"a", 1}})},
                      DecodeCase{"ExtraCommasInArray", "[,1,,2,]", true, L({1, 2})},
                      DecodeCase{"ExtraCommasInObject", R"({,"a":1,,"b":2,})", true, T({{"a", 1}, {"b", 2}})},
                      DecodeCase{"OnlyCommas", "[,,]", true, L({})},
                      DecodeCase{"MissingCommasAccepted", R"([1 "x" {"a":1 "b":2}])", true,
                                 L({1, "x", T({{"a", 1}, {"b", 2}})})},
                      DecodeCase{"DuplicateKeyLaterWins", R"({"a":1,"a":2})", true, T({{"a", 2}})},
                      DecodeCase{"KeyWithoutQuoteLosesFirstChar", R"({1abc":1})", true, T({{"abc", 1}})},
                      DecodeCase{"KeyStartingWithKeywordLosesFirstChar", R"({trueX":5})", true,
                                 T({{"rueX", 5}})},
                      DecodeCase{"BareKeyCannotStart", R"({abc":1})", false, Null},
                      DecodeCase{"UnclosedArray", "[1,2", false, Null},
                      DecodeCase{"UnclosedObject", R"({"a":1)", false, Null},
                      DecodeCase{"KeyWithoutColon", R"({"a" 1})", false, Null},
                      DecodeCase{"KeyWithoutValue", R"({"a":})", false, Null},
                      DecodeCase{"WrongCloserInArray", "[1,2,}", false, Null},
                      DecodeCase{"CloserCannotStart", "]", false, Null},
                      DecodeCase{"ColonCannotStart", ":", false, Null},
                      DecodeCase{"CommaCannotStart", ",", false, Null},
                      DecodeCase{"FailureInsideNestingGivesNull", R"({"a":[1,2,"x\uZZZZ"]})", false, Null},
                      DecodeCase{"BadKeyEscapeGivesNull", R"({"\uZZZZ":1})", false, Null},
                      DecodeCase{"FormFeedIsNotWhiteSpace", "\f1", false, Null},
                      DecodeCase{"NestingWithinLimit", std::string(400, '[') + std::string(400, ']'), true,
                                 [] {
                                     QuorJsonValue v = L({});
                                     // The empty list is already one level, so 399 wraps match the
                                     // 400 brackets in the text.
                                     for (int i = 1; i < 400; ++i) v = L({v});
                                     return v;
                                 }()},
                      DecodeCase{"NestingPastLimitFails", std::string(100000, '['), false, Null}));

// Keywords match by prefix and by exact case: "falsey" gives false and leaves the "y" as ignored
// trailing text, while "True" fails. Text that ends inside a keyword, such as "fals", fails too.
INSTANTIATE_TEST_SUITE_P(
    Keywords, JsonDecodeTest,
    ::testing::Values(DecodeCase{"True", "true", true, true}, DecodeCase{"False", "false", true, false},
                      DecodeCase{"Null", "null", true, Null},
                      DecodeCase{"KeywordThenText", "falsey", true, false},
                      DecodeCase{"UpperCaseNotAKeyword", "True", false, Null},
                      DecodeCase{"TextEndingInNulFails", "[nul", false, Null},
                      DecodeCase{"ShortFalseFails", "fals", false, Null},
                      DecodeCase{"KeywordsInArray", "[true,false,null]", true, L({true, false, Null})}));

// The reader gathers a run of number characters and converts it as a whole. In "0x10" the run ends
// at the x, giving 0 with the rest ignored; in "- 1" it is a lone minus, which fails. One sign may
// lead or trail, so "1-" is -1 but "-1-" fails. A point cannot start a number, though "-.5" is
// accepted. At top level a bad number returns 0.0 with failure; within a container the whole
// result is null. Overflow fails, whereas underflow succeeds as zero.
INSTANTIATE_TEST_SUITE_P(
    Numbers, JsonDecodeTest,
    ::testing::Values(
        DecodeCase{"IntegerIsDouble", "3", true, 3.0}, DecodeCase{"TrailingSign", "1-", true, -1.0},
        DecodeCase{"TrailingPlus", "[1+]", true, L({1.0})},
        DecodeCase{"ExponentWithoutDigitsFails", "1e", false, 0.0},
        DecodeCase{"BadNumberInArrayGivesNull", "[1e]", false, Null},
        DecodeCase{"LeadingPointCannotStart", ".5", false, Null}, DecodeCase{"MinusPoint", "-.5", true, -0.5},
        DecodeCase{"PointWithoutFraction", "1.", true, 1.0},
        DecodeCase{"PointThenExponent", "1.e2", true, 100.0},
        DecodeCase{"Exponents", "[1e5,2E-2,3e+1]", true, L({100000.0, 0.02, 30.0})},
        DecodeCase{"TwoSignsFail", "-1-", false, 0.0}, DecodeCase{"LoneMinusFails", "- 1", false, 0.0},
        DecodeCase{"TwoPointsFail", "1.2.3", false, 0.0},
        DecodeCase{"RunStopsAtOtherCharacters", "0x10", true, 0.0},
        DecodeCase{"OverflowFails", "1e400", false, 0.0}, DecodeCase{"UnderflowIsZero", "1e-400", true, 0.0},
        DecodeCase{"DenormalKept", "5e-324", true, std::numeric_limits<double>::denorm_min()},
        DecodeCase{"HugeExponentOfZero", "0e99999999999", true, 0.0},
        DecodeCase{"LargeIntegerRoundsToDouble", "12345678901234567890", true, 12345678901234567890.0},
        DecodeCase{"WhiteSpaceBeforeNumber", " \n\t-12.5", true, -12.5}));

INSTANTIATE_TEST_SUITE_P(
    Strings, JsonDecodeTest,
    ::testing::Values(
        DecodeCase{"Plain", R"("abc")", true, "abc"},
        DecodeCase{"SimpleEscapes", R"("\"\\\/\b\f\n\r\t")", true, "\"\\/\b\f\n\r\t"},
        DecodeCase{"UnknownEscapeDropsBoth", R"("a\qb")", true, "ab"},
        // The character after the backslash goes whole, however many bytes it has.
        DecodeCase{"EscapedTwoByteCharacterDropsWhole", "\"a\\\xC3\xA9" "b\"", true, "ab"},
        DecodeCase{"EscapedThreeByteCharacterDropsWhole", "\"a\\\xE2\x82\xAC" "b\"", true, "ab"},
        DecodeCase{"EscapedCharacterBeyondTheBmpDropsWhole", "\"a\\\xF0\x9F\x98\x80" "b\"", true, "ab"},
        DecodeCase{"EscapedBrokenSequenceDropsWhatWouldBeOneReplacement", "\"a\\\xE2\x82z\"", true, "az"},
        DecodeCase{"EscapedCharacterBeforeTheClosingQuote", "\"\\\xC3\xA9\"", true, ""},
        DecodeCase{"ControlCharactersCopied", "\"a\tb\x01\"", true, "a\tb\x01"},
        DecodeCase{"NonAsciiCopied", "\"d\xC3\xA9j\xC3\xA0 \xE2\x82\xAC\xF0\x9F\x98\x80\"", true,
                   "d\xC3\xA9j\xC3\xA0 \xE2\x82\xAC\xF0\x9F\x98\x80"},
        DecodeCase{"UnicodeEscape", R"("\u0041\u00e9\u20AC")", true, "A\xC3\xA9\xE2\x82\xAC"},
        DecodeCase{"UnicodeEscapeOfNul", R"("a\u0000b")", true, std::string("a\0b", 3)},
        DecodeCase{"SurrogatePairJoined", R"("\uD83D\uDE00")", true, "\xF0\x9F\x98\x80"},
        DecodeCase{"LoneHighSurrogateFails", R"("\uD83D")", false, ""},
        DecodeCase{"HighSurrogateThenLetterFails", R"("\uD83Dx")", false, ""},
        DecodeCase{"HighSurrogateThenNonLowFails", R"("\uD83D\u0041")", false, ""},
        DecodeCase{"LoneLowSurrogateFails", R"("\uDE00")", false, ""},
        DecodeCase{"NotHexGivesEmptyString", R"("\uzzzz")", false, ""},
        DecodeCase{"FewerThanFourLeftGivesNull", R"("\u12")", false, Null},
        // The count is of UTF-16 characters: "1", "é" and the quote are three, though four bytes.
        DecodeCase{"FewerThanFourCharactersThoughFourBytes", "\"\\u1\xC3\xA9\"", false, Null},
        // "1", the emoji (two UTF-16 characters) and "x" are four: not hexadecimal.
        DecodeCase{"FourCharactersWithSurrogatePair", "\"\\u1\xF0\x9F\x98\x80x", false, ""},
        DecodeCase{"Unterminated", R"("abc)", false, Null},
        DecodeCase{"EndsAfterBackslash", R"("abc\)", false, Null},
        DecodeCase{"InvalidUtf8BecomesReplacement", "\"a\xFF\xE2\x82z\"", true, "a\xEF\xBF\xBD\xEF\xBF\xBDz"},
        DecodeCase{"EncodedSurrogateIsInvalidUtf8", "\"\xED\xA0\x80\"", true,
                   "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}));

TEST(JsonDecode, NullTextIsNullWithSuccess) {
    bool success = false;
    // The cast gives nullptr the character-pointer type, so the call takes a text pointer. Unlike
    // empty text, which fails, a null pointer counts as success.
    EXPECT_TRUE(QuorJSON::JsonDecode(static_cast<const char*>(nullptr), success).isNull());
    EXPECT_TRUE(success);
}

// Without the flag, a caller cannot tell a failed decode from a JSON null.
TEST(JsonDecode, OneArgumentFormIgnoresTheFlag) {
    EXPECT_TRUE(QuorJSON::JsonDecode(std::string("[1,2")).isNull());
    // The decoded value is a temporary, so the pointer obtained from find must not be kept beyond
    // this statement.
    EXPECT_EQ(*QuorJSON::JsonDecode("{\"a\":\"b\"}").find("a")->string(), "b");
}

TEST(JsonDecode, TableWithManyMembersKeepsEveryKey) {
    std::string text = "{";
    // Every member ends with a comma, so the repeated k7 can follow directly. It replaces the
    // earlier value, which is why the size stays 2000 and not 2001.
    for (int i = 0; i < 2000; ++i) text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    text += "\"k7\":-1}";
    bool success = false;
    const QuorJsonValue v = QuorJSON::JsonDecode(text, success);
    ASSERT_TRUE(success);
    ASSERT_EQ(v.table()->size(), 2000u);
    EXPECT_EQ(*v.find("k1999")->number(), 1999.0);
    EXPECT_EQ(*v.find("k7")->number(), -1.0);
    EXPECT_EQ(v.find("k2000"), nullptr);
}

struct EncodeCase {
    const char* name;
    QuorJsonValue value;
    std::string expected;
};

std::ostream& operator<<(std::ostream& os, const EncodeCase& c) {
    return os << c.name;
}

class JsonEncodeTest : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(JsonEncodeTest, WritesTheCompactForm) {
    const std::optional<std::string> text = QuorJSON::JsonEncode(GetParam().value);
    // Must be an ASSERT: dereferencing an empty optional on the next line would be undefined.
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, GetParam().expected);
}

// Items are separated by a comma and a space, but nothing follows a colon. Quotes, backslashes and
// the short control escapes are escaped, in keys as well as values; the slash, the byte 01 and
// non-ASCII bytes are written unchanged.
INSTANTIATE_TEST_SUITE_P(Values, JsonEncodeTest,
                         ::testing::Values(EncodeCase{"Null", Null, "null"}, EncodeCase{"True", true, "true"},
                                           EncodeCase{"False", false, "false"},
                                           EncodeCase{"TableWithInteger", T({{"k", 7}}), R"({"k":7})"},
                                           EncodeCase{"ListOfTwoStrings", L({"a", "b"}), R"(["a", "b"])"},
                                           EncodeCase{"EmptyContainers", L({T({}), L({})}), "[{}, []]"},
                                           EncodeCase{
                                               "MembersInInsertionOrder",
                                               T({{"z", 1}, {"a", L({true, Null})}, {"m", T({{"x", "y"}})}}),
                                               R"({"z":1, "a":[true, null], "m":{"x":"y"}})"},
                                           EncodeCase{"Escapes", "q\"b\\s/\b\f\n\r\t\x01\xC3\xA9",
                                                      "\"q\\\"b\\\\s/\\b\\f\\n\\r\\t\x01\xC3\xA9\""},
                                           EncodeCase{"KeysEscapedToo", T({{"a\"b", 1}}), R"({"a\"b":1})"}));

// Numbers are normally written with up to 15 significant digits, so 0.1 + 0.2, stored as
// 0.30000000000000004, comes out as 0.3. Fixed notation covers magnitudes from 0.0001 up to below
// 1e15; outside that the exponent form is used, with a sign and at least two exponent digits, as
// in 1.5E-05. Negative zero loses its sign, and a whole double has no decimal point.
INSTANTIATE_TEST_SUITE_P(
    Numbers, JsonEncodeTest,
    ::testing::Values(
        EncodeCase{"DecodedIntegerWritesBackWhole", QuorJSON::JsonDecode("3"), "3"},
        EncodeCase{"Fraction", 0.95, "0.95"}, EncodeCase{"Negative", -2.5, "-2.5"},
        EncodeCase{"NegativeZero", -0.0, "0"}, EncodeCase{"FifteenDigits", 0.1 + 0.2, "0.3"},
        EncodeCase{"Third", 1.0 / 3.0, "0.333333333333333"},
        EncodeCase{"LargestFixed", 1e14, "100000000000000"}, EncodeCase{"ExponentForm", 1e15, "1E+15"},
        EncodeCase{"RoundedExponentForm", 123456789012345678.0, "1.23456789012346E+17"},
        EncodeCase{"SmallestFixed", 0.0001, "0.0001"}, EncodeCase{"SmallExponentForm", 0.000015, "1.5E-05"},
        EncodeCase{"ThreeDigitExponent", -1e100, "-1E+100"},
        EncodeCase{"Denormal", std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
        EncodeCase{"IntegerTypes", L({std::int64_t{-9}, std::uint8_t{200}, 7u, 2.5f}), "[-9, 200, 7, 2.5]"}));

// One NaN or infinity, however deep, leaves no text at all, so callers never receive a partly
// written tree.
TEST(JsonEncode, UnwritableNumberFailsTheWholeTree) {
    EXPECT_FALSE(QuorJSON::JsonEncode(std::nan("")).has_value());
    EXPECT_FALSE(
        QuorJSON::JsonEncode(L({1, T({{"x", std::numeric_limits<double>::infinity()}})})).has_value());
}

TEST(JsonEncode, LargestDoubleStaysReadable) {
    const double max = std::numeric_limits<double>::max();
    const std::string text = *QuorJSON::JsonEncode(L({max, -max, 1.5e308}));
    // Rounded to 15 digits the maximum would be 1.79769313486232E+308, which is above the largest
    // double and would be rejected as overflow on reading. It therefore gets 17 digits, while
    // 1.5e308 keeps the short form.
    EXPECT_EQ(text, "[1.7976931348623157E+308, -1.7976931348623157E+308, 1.5E+308]");
    bool success = false;
    EXPECT_TRUE(QuorJSON::JsonDecode(text, success) == L({max, -max, 1.5e308}));
    EXPECT_TRUE(success);
}

TEST(JsonEncode, DecodingTheWrittenTextGivesTheSameTree) {
    // The number -0.125 fits in 15 digits and so returns exactly; one third would come back as a
    // slightly different double.
    const QuorJsonValue tree =
        T({{"s", "t\"\n\\"}, {"n", -0.125}, {"l", L({Null, false, "\xF0\x9F\x98\x80"})}});
    bool success = false;
    EXPECT_TRUE(QuorJSON::JsonDecode(*QuorJSON::JsonEncode(tree), success) == tree);
    EXPECT_TRUE(success);
}

struct FormatCase {
    const char* name;
    std::string text;
    std::string expected;
};

std::ostream& operator<<(std::ostream& os, const FormatCase& c) {
    return os << c.name;
}

class FormatJsonTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatJsonTest, Reindents) {
    EXPECT_EQ(QuorJSON::FormatJson(GetParam().text), GetParam().expected);
}

// The formatter works on characters and does not need valid JSON. At depth 1 a line is indented by
// four spaces, and a line begun after a comma carries one more, so "b" in the two-member case sits
// behind five. Empty containers stay on one line. Within quotes a comma gains a space but no line
// break, and braces and colons are left alone. Whether a quote ends a string depends on the
// backslashes before it: x\" continues, x\\" ends. Surplus closing brackets do not take the depth
// below zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatJsonTest,
    ::testing::Values(
        FormatCase{"EmptyObjectStaysOnOneLine", "{}", "{}"},
        FormatCase{"TwoMembers", R"({"a":1,"b":2})", "{\n    \"a\": 1,\n     \"b\": 2\n}"},
        FormatCase{"CommaWithBlankIsNormalised", R"({"a":1, "b":2})", "{\n    \"a\": 1,\n     \"b\": 2\n}"},
        FormatCase{"Nested", R"({"a":[1,2],"b":{},"c":[]})",
                   "{\n    \"a\": [\n        1,\n         2\n    ],\n     \"b\": {},\n     \"c\": []\n}"},
        FormatCase{"QuotedPunctuationKeptInline", R"({"a,b":"c:d{"})", "{\n    \"a, b\": \"c:d{\"\n}"},
        FormatCase{"EscapedQuoteDoesNotEndString", R"(["x\",y"])", "[\n    \"x\\\", y\"\n]"},
        FormatCase{"EscapedBackslashBeforeQuoteEndsString", R"(["x\\",1])", "[\n    \"x\\\\\",\n     1\n]"},
        FormatCase{"OpeningBracketAtEnd", R"({"a":[)", "{\n    \"a\": ["},
        FormatCase{"ClosingBracketAtStart", "]", "]"},
        FormatCase{"ExtraClosingBracketsStayAtDepthZero", "[1]],2", "[\n    1\n]\n],\n 2"}));

}  // namespace
