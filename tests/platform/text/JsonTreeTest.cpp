/*
 * Checks what JsonTree accepts, what it reports for bad text and how long its nodes live. A failed
 * parse returns false, leaves the tree unloaded with a missing root, and puts a readable message
 * in error(). Nodes taken earlier keep their data whatever happens to the tree afterwards.
 */
#include "platform/text/JsonTree.h"

#include <gtest/gtest.h>

#include <string>

namespace bs {
namespace {

// The text is a std::string so that a case can be built at run time, as the deep nesting one is.
struct BadJson {
    const char* name;
    std::string text;
    const char* messagePart;
};

class JsonTreeErrorTest : public testing::TestWithParam<BadJson> {};

TEST_P(JsonTreeErrorTest, GivesAClearMessage) {
    const BadJson& c = GetParam();
    JsonTree tree;
    EXPECT_FALSE(tree.parse(c.text));
    EXPECT_FALSE(tree.isLoaded());
    EXPECT_FALSE(tree.root().exists());
    EXPECT_NE(tree.error().find(c.messagePart), std::string::npos) << tree.error();
    // The message must be readable by itself, without the exception tag of the parsing library.
    EXPECT_EQ(tree.error().find("[json.exception"), std::string::npos) << tree.error();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JsonTreeErrorTest,
    testing::Values(BadJson{"Empty", "", "line 1, column 1"}, BadJson{"Spaces", "  \n ", "line 2, column 2"},
                    BadJson{"NotJson", "не JSON", "line 1, column 1"},
                    BadJson{"TrailingComma", "{\"a\": 1,}", "line 1, column 9"},
                    BadJson{"Unterminated", "{\"network\": \"vk", "missing closing quote"},
                    BadJson{"TrailingText", "{} x", "line 1, column 4"},
                    BadJson{"InvalidUtf8", "[\"\xC3\x28\"]", "ill-formed UTF-8"},
                    BadJson{"NumberTooLarge", "[1e400]", "1e400"},
                    BadJson{"TooDeep", std::string(JsonTree::maxDepth + 1, '['), "nesting deeper than 512"}),
    [](const testing::TestParamInfo<BadJson>& info) { return std::string(info.param.name); });

// Exactly maxDepth brackets must pass, while the TooDeep case above fails with one more.
TEST(JsonTreeTest, AcceptsNestingUpToTheLimit) {
    const std::string text = std::string(JsonTree::maxDepth, '[') + std::string(JsonTree::maxDepth, ']');
    JsonTree tree;
    ASSERT_TRUE(tree.parse(text)) << tree.error();
    EXPECT_EQ(tree.root().dump(), text);
}

// Rejection has to come back as an ordinary false, without exhausting the stack on a million open
// brackets.
TEST(JsonTreeTest, HugeHostileNestingIsRejectedWithoutCrashing) {
    JsonTree tree;
    EXPECT_FALSE(tree.parse(std::string(1'000'000, '[')));
    EXPECT_FALSE(tree.parse(std::string(1'000'000, '{')));
}

TEST(JsonTreeTest, ParsesTopLevelScalars) {
    EXPECT_EQ(JsonTree::fromText("  42 ").root().asInt(), 42);
    EXPECT_TRUE(JsonTree::fromText("null").root().isNull());
    EXPECT_EQ(JsonTree::fromText("\"x\"").root().asString(), "x");
}

TEST(JsonTreeTest, NodesStayValidAfterTheTreeParsesAgainOrGoesAway) {
    // Declared outside the block so that it is read after the tree has been destroyed.
    JsonNode network;
    {
        JsonTree tree = JsonTree::fromText(R"({"network":"vk"})");
        network = tree["network"];
        ASSERT_TRUE(tree.parse("[1]"));
        EXPECT_FALSE(tree["network"].exists());
        // A failed parse also discards the [1] that was loaded before it.
        EXPECT_FALSE(tree.parse("{"));
        EXPECT_FALSE(tree.root().exists());
    }
    EXPECT_EQ(network.asString(), "vk");
}

}  // namespace
}  // namespace bs
