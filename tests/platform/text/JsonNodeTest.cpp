/*
 * Checks how values are read out of parsed JSON through node handles. Text goes through
 * JsonTree::fromText, and the tests then walk down from the root by key or index and compare typed
 * reads. The common rule is that a lookup or read that does not fit never fails loudly: lookups
 * give a missing node, the get calls give an empty optional, and the as calls give the caller's
 * fallback.
 */
#include "platform/text/JsonNode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "platform/text/JsonTree.h"

namespace bs {
namespace {

TEST(JsonNodeTest, IndexesMembersAndElements) {
    JsonTree tree = JsonTree::fromText(R"({"z": 1, "a": [10, "x", null], "m": {"k": true}})");
    ASSERT_TRUE(tree.isLoaded()) << tree.error();
    JsonNode root = tree.root();
    EXPECT_TRUE(root.isObject());
    EXPECT_EQ(root.size(), 3u);
    // Keys come back in the order of the text, not sorted.
    EXPECT_EQ(root.keys(), (std::vector<std::string>{"z", "a", "m"}));
    EXPECT_TRUE(root.contains("a"));
    EXPECT_FALSE(root.contains("A"));

    JsonNode array = root["a"];
    EXPECT_TRUE(array.isArray());
    EXPECT_EQ(array.size(), 3u);
    EXPECT_EQ(array[0].asInt(), 10);
    EXPECT_EQ(array.at(1).asString(), "x");
    // A stored null counts as existing. Index 3 is one past the end of this array, so that node is
    // missing instead.
    EXPECT_TRUE(array[2].exists());
    EXPECT_TRUE(array[2].isNull());
    EXPECT_FALSE(array[3].exists());
    EXPECT_TRUE(root["m"]["k"].asBool());

    // On an object, elements() gives the member values in text order, so index 0 is the value of
    // "z" and index 2 that of "m".
    std::vector<JsonNode> values = root.elements();
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[0].asInt(), 1);
    EXPECT_TRUE(values[2].isObject());
}

// Keys work only on objects and indexes only on arrays, with no conversion between "0" and 0. A
// missing node accepts further lookups, so a long chain needs no check at each step.
TEST(JsonNodeTest, LookupsThatDoNotFitGiveMissingNodes) {
    JsonTree tree = JsonTree::fromText(R"({"s": "text", "a": [1]})");
    JsonNode root = tree.root();
    EXPECT_FALSE(root["s"]["x"].exists());
    EXPECT_FALSE(root["s"][0].exists());
    EXPECT_FALSE(root["a"]["0"].exists());
    EXPECT_FALSE(root[0].exists());
    EXPECT_FALSE(root["none"]["deeper"][3].exists());
    EXPECT_EQ(root["s"].size(), 0u);
    EXPECT_TRUE(root["s"].keys().empty());
    EXPECT_TRUE(root["s"].elements().empty());
    // A default node is missing, which is different from holding null.
    EXPECT_FALSE(JsonNode().isNull());
}

// One number text with the result expected from each getter; nullopt means that the getter must
// refuse it.
struct Read {
    const char* json;
    std::optional<std::int32_t> asInt32;
    std::optional<std::int64_t> asInt64;
    std::optional<double> asDouble;
};

class JsonNodeNumberTest : public testing::TestWithParam<Read> {};

TEST_P(JsonNodeNumberTest, ReadsNumbersOnlyWhenTheyFit) {
    const Read& c = GetParam();
    JsonTree tree = JsonTree::fromText(c.json);
    ASSERT_TRUE(tree.isLoaded()) << tree.error();
    EXPECT_EQ(tree.root().getInt(), c.asInt32) << c.json;
    EXPECT_EQ(tree.root().getInt64(), c.asInt64) << c.json;
    EXPECT_EQ(tree.root().getDouble(), c.asDouble) << c.json;
    // No case parses to -7, so getting it back proves that the fallback was used.
    EXPECT_EQ(tree.root().asInt(-7), c.asInt32.value_or(-7)) << c.json;
}

// Whole values count as integers however they are written, so 2.0 reads as 2 and 1e3 as 1000,
// while 2.5 is only a double. 2147483648 is one above the 32-bit maximum and fits 64 bits only.
// 18446744073709551615 and 9.3e18 both exceed the 64-bit signed maximum of about 9.22e18, leaving
// just the double. Strings, booleans and null are not converted to numbers.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonNodeNumberTest,
    testing::Values(Read{"60", 60, 60, 60.0}, Read{"-1", -1, -1, -1.0}, Read{"2.0", 2, 2, 2.0},
                    Read{"2.5", std::nullopt, std::nullopt, 2.5}, Read{"1e3", 1000, 1000, 1000.0},
                    Read{"2147483647", 2147483647, 2147483647, 2147483647.0},
                    Read{"2147483648", std::nullopt, 2147483648LL, 2147483648.0},
                    Read{"-2147483649", std::nullopt, -2147483649LL, -2147483649.0},
                    Read{"18446744073709551615", std::nullopt, std::nullopt, 18446744073709551615.0},
                    Read{"9.3e18", std::nullopt, std::nullopt, 9.3e18},
                    Read{"\"30\"", std::nullopt, std::nullopt, std::nullopt},
                    Read{"true", std::nullopt, std::nullopt, std::nullopt},
                    Read{"null", std::nullopt, std::nullopt, std::nullopt}));

TEST(JsonNodeTest, TypedReadsFallBackOnOtherTypes) {
    JsonTree tree = JsonTree::fromText(R"({"s": "5", "b": false, "n": 1.5, "z": null})");
    JsonNode root = tree.root();
    EXPECT_EQ(root["s"].asString("d"), "5");
    EXPECT_EQ(root["n"].asString("d"), "d");
    EXPECT_EQ(root["z"].asString("d"), "d");
    EXPECT_EQ(root["missing"].asString("d"), "d");
    // The fallback is the opposite of the stored value, so false can only have come from the text.
    EXPECT_FALSE(root["b"].asBool(true));
    EXPECT_TRUE(root["s"].asBool(true));
    EXPECT_EQ(root["s"].asInt(3), 3);
    EXPECT_EQ(root["n"].asFloat(0.0f), 1.5f);
    // The largest float is about 3.4028e38. 1e300 and -1e300 lie outside that range and must give
    // the fallback, not infinity; 3.4e38 still fits.
    const JsonTree big = JsonTree::fromText(R"([1e300, -1e300, 3.4e38])");
    EXPECT_EQ(big.root()[0].asFloat(7.f), 7.f);
    EXPECT_EQ(big.root()[1].asFloat(7.f), 7.f);
    EXPECT_FLOAT_EQ(big.root()[2].asFloat(7.f), 3.4e38f);
    EXPECT_EQ(root["b"].asDouble(4.0), 4.0);
    EXPECT_TRUE(root["n"].isNumber());
    EXPECT_FALSE(root["n"].isInteger());
    EXPECT_TRUE(root["b"].isBool());
    EXPECT_TRUE(root["s"].isString());
}

TEST(JsonNodeTest, DumpPrintsTheNodeAsJsonText) {
    const char* text = R"({"network": "vk", "result": "complete", "errorText": "a \"b\"\n",
                           "data": {"z": 1, "a": [true, null, 2.5]}, "name": "не JSON"})";
    JsonTree tree = JsonTree::fromText(text);
    ASSERT_TRUE(tree.isLoaded()) << tree.error();
    EXPECT_EQ(tree["network"].dump(), "\"vk\"");
    EXPECT_EQ(tree["result"].dump(), "\"complete\"");
    EXPECT_EQ(tree["errorText"].dump(), R"("a \"b\"\n")");
    EXPECT_EQ(tree["data"].dump(), R"({"z":1,"a":[true,null,2.5]})");
    // The argument is the indent width; without it the output has no spaces or line breaks.
    EXPECT_EQ(tree["data"]["a"].dump(1), "[\n true,\n null,\n 2.5\n]");
    EXPECT_EQ(tree["name"].dump(), "\"не JSON\"");
    // A missing node prints as empty text, whereas a null prints as "null".
    EXPECT_EQ(tree["missing"].dump(), "");
}

// The second "a" replaces the first one's value and adds no member, so the size is 2, not 3.
TEST(JsonNodeTest, DuplicateKeysKeepTheLastValue) {
    JsonTree tree = JsonTree::fromText(R"({"a": 1, "b": 2, "a": 3})");
    EXPECT_EQ(tree["a"].asInt(), 3);
    EXPECT_EQ(tree.root().size(), 2u);
}

}  // namespace
}  // namespace bs
