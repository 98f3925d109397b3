/*
 * Checks the insertion-ordered table and the value type that holds it. The sized tests run the
 * same steps on tables from 2 to 1000 members, so replacement, order, copying and lookup are
 * compared across both ways of finding a key. The remaining tests cover equality, text conversion,
 * deep copies and the typed views, which return a null pointer when the kind does not match.
 */
#include "sdk/support/QuorJsonTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using QuorUtils::QuorJsonList;
using QuorUtils::QuorJsonTable;
using QuorUtils::QuorJsonValue;

namespace {

std::vector<std::string> keys(const QuorJsonTable& t) {
    std::vector<std::string> out;
    for (const auto& e : t) out.push_back(e.first);
    return out;
}

// Small tables are scanned and large ones indexed; both must behave the same.
class QuorJsonTableSizes : public ::testing::TestWithParam<int> {};

// The size must be at least 2: with one member, "k0" would be both first and last, and the second
// replacement would overwrite the first.
TEST_P(QuorJsonTableSizes, ReplacingAKeyKeepsItsPlace) {
    QuorJsonTable t;
    const int n = GetParam();
    for (int i = 0; i < n; ++i) t.set("k" + std::to_string(i), i);
    t.set("k0", "first");
    t.set("k" + std::to_string(n - 1), "last");
    ASSERT_EQ(t.size(), static_cast<std::size_t>(n));
    EXPECT_EQ(keys(t).front(), "k0");
    EXPECT_EQ(keys(t).back(), "k" + std::to_string(n - 1));
    EXPECT_EQ(*t.find("k0")->string(), "first");
    // Skips the two replaced keys, so with size 2 it does not run.
    for (int i = 1; i < n - 1; ++i) ASSERT_EQ(*t.find("k" + std::to_string(i))->number(), i);
    EXPECT_EQ(t.find("missing"), nullptr);
}

TEST_P(QuorJsonTableSizes, CopyIsIndependentAndStillFindsKeys) {
    QuorJsonTable original;
    for (int i = 0; i < GetParam(); ++i) original.set("k" + std::to_string(i), i);
    QuorJsonTable copy = original;
    copy.set("k0", false);
    copy.set("extra", true);
    EXPECT_EQ(*original.find("k0")->number(), 0.0);
    EXPECT_FALSE(original.contains("extra"));
    EXPECT_EQ(*copy.find("k0")->boolean(), false);
    // Reads an untouched key after the copy has changed, showing that lookup works on the copy's
    // own members.
    EXPECT_EQ(*copy.find("k" + std::to_string(GetParam() - 1))->number(), GetParam() - 1);
}

INSTANTIATE_TEST_SUITE_P(Sizes, QuorJsonTableSizes, ::testing::Values(2, 8, 9, 40, 1000));

TEST(QuorJsonTable, IndexOperatorAddsNull) {
    QuorJsonTable t;
    // Merely reading an absent key inserts it as null, so the assignment below fills that same
    // member and the size stays 1.
    EXPECT_TRUE(t["a"].isNull());
    t["a"] = 5;
    EXPECT_EQ(t.size(), 1u);
    EXPECT_EQ(*t.find("a")->number(), 5.0);
}

TEST(QuorJsonTable, EqualityIgnoresMemberOrder) {
    const QuorJsonTable a{{"x", 1}, {"y", "z"}};
    const QuorJsonTable b{{"y", "z"}, {"x", 1}};
    const QuorJsonTable c{{"x", 1}, {"y", "other"}};
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == c);
    // The extra parentheses stop the macro from splitting its argument at the comma inside the
    // braces. Every member of the smaller table matches, so only the difference in size makes them
    // unequal.
    EXPECT_FALSE((a == QuorJsonTable{{"x", 1}}));
}

// Strings come out without quotes, booleans are capitalised and a lone null is empty, whereas
// containers use the JSON writer, where null is spelled out.
TEST(QuorJsonValue, TextForms) {
    EXPECT_EQ(QuorJsonValue("60").text(), "60");
    EXPECT_EQ(QuorJsonValue(60).text(), "60");
    EXPECT_EQ(QuorJsonValue(60.5).text(), "60.5");
    EXPECT_EQ(QuorJsonValue(1e20).text(), "1E+20");
    EXPECT_EQ(QuorJsonValue(true).text(), "True");
    EXPECT_EQ(QuorJsonValue(false).text(), "False");
    EXPECT_EQ(QuorJsonValue().text(), "");
    EXPECT_EQ(QuorJsonValue(QuorJsonList{1, "a"}).text(), R"([1, "a"])");
    EXPECT_EQ(QuorJsonValue(QuorJsonTable{{"a", QuorJsonValue()}}).text(), R"({"a":null})");
}

TEST(QuorJsonValue, CopiesAreDeep) {
    QuorJsonValue a(QuorJsonTable{{"l", QuorJsonList{1}}});
    QuorJsonValue b = a;
    // Changes the nested list through the copy; a shared list would grow in the original as well.
    b.table()->find("l")->list()->push_back(2);
    EXPECT_EQ(a.find("l")->list()->size(), 1u);
    EXPECT_EQ(b.find("l")->list()->size(), 2u);
    EXPECT_FALSE(a == b);
}

TEST(QuorJsonValue, KindsAndViews) {
    const QuorJsonValue s("x");
    EXPECT_TRUE(s.isString());
    EXPECT_EQ(s.number(), nullptr);
    EXPECT_EQ(s.table(), nullptr);
    EXPECT_EQ(s.find("x"), nullptr);
    EXPECT_TRUE(QuorJsonValue(static_cast<const char*>(nullptr)).isNull());
    // Equality never converts between kinds, so 0 differs from false and "1" from 1.
    EXPECT_FALSE(QuorJsonValue(0) == QuorJsonValue(false));
    EXPECT_FALSE(QuorJsonValue("1") == QuorJsonValue(1));
}

}  // namespace
