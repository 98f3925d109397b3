/*
 * Checks navigation and reading on XML elements, using one small localization text that the
 * fixture parses before each of its tests. Lookups return further element handles, so calls can be
 * chained from body() downwards. Comments and text between elements are not seen as children. A
 * lookup that finds nothing gives a null handle, and the last test shows that such a handle
 * answers further queries with empty results.
 */
#include "platform/text/XmlElement.h"

#include <gtest/gtest.h>

#include "platform/text/XmlDocument.h"

namespace bs {
namespace {

// The shape of a localization file: languages with tags, lines with translations per tag.
constexpr const char* kLoc = R"(<?xml version="1.0" encoding="utf-8"?>
<body>
  <!-- comment between elements -->
  <Languages>
    <English tag="en"/>
    <Russian tag="ru" extra='single &amp; quoted'/>
  </Languages>
  <Text>
    <Line text="play"><en>Play</en><ru>Играть</ru></Line>
    <Line text="quit"><en>Exit <b>game</b><![CDATA[ <now>]]></en><xx>ignored</xx><ru></ru></Line>
    <Line text="play"><en>Play again</en></Line>
  </Text>
  <Text><Line text="last"/></Text>
</body>)";

class XmlElementTest : public testing::Test {
protected:
    // A fatal failure here makes the framework skip the test body, so the tests can rely on a
    // loaded document.
    void SetUp() override { ASSERT_TRUE(document.parse(kLoc)) << document.error().message; }
    XmlElement body() const { return document.documentElement(); }
    XmlDocument document;
};

TEST_F(XmlElementTest, NavigatesElementsOnly) {
    ASSERT_EQ(body().name(), "body");
    std::vector<XmlElement> top = body().children();
    // Languages and the two Text elements; the comment and the whitespace between them are not
    // counted.
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[0].name(), "Languages");
    EXPECT_EQ(top[1].name(), "Text");
    EXPECT_EQ(body().children("Text").size(), 2u);
    // Equality means the same element in the tree, not merely an equal name. The two Text elements
    // therefore tell firstChild from lastChild.
    EXPECT_EQ(body().firstChild("Text"), top[1]);
    EXPECT_EQ(body().lastChild("Text"), top[2]);
    EXPECT_TRUE(body().firstChild("Missing").isNull());
    EXPECT_TRUE(body().parent().isNull());
    EXPECT_FALSE(body().lastChild("Text").firstChild("Line").hasChildElements());
}

TEST_F(XmlElementTest, ReadsAttributes) {
    std::vector<XmlElement> languages = body().firstChild("Languages").children();
    ASSERT_EQ(languages.size(), 2u);
    EXPECT_EQ(languages[0].attribute("tag"), "en");
    EXPECT_EQ(languages[1].attribute("extra"), "single & quoted");
    // Attribute names are case-sensitive.
    EXPECT_FALSE(languages[0].attribute("TAG").has_value());
    // Only the element's own attributes count. The tags here belong to the children of Languages.
    EXPECT_FALSE(body().firstChild("Languages").hasAttribute("tag"));
    EXPECT_EQ(languages[0].attributeOr("missing", "fallback"), "fallback");
    // Attributes come in the order of the text with entities decoded, so the second value holds a
    // plain &.
    auto all = languages[1].attributes();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].first, "tag");
    EXPECT_EQ(all[1].second, "single & quoted");
}

TEST_F(XmlElementTest, InnerTextJoinsNestedTextAndCdata) {
    std::vector<XmlElement> lines = body().firstChild("Text").children("Line");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].firstChild("ru").innerText(), "Играть");
    // The pieces are "Exit ", "game" from the nested element and " <now>" from the CDATA section.
    // They are joined in order with their spaces kept, and the markup-like part of the CDATA stays
    // text.
    EXPECT_EQ(lines[1].firstChild("en").innerText(), "Exit game <now>");
    // An empty element gives the same text as a null handle; isNull() tells the two apart.
    EXPECT_EQ(lines[1].firstChild("ru").innerText(), "");
    // No separator is put between the texts of neighbouring elements.
    EXPECT_EQ(lines[0].innerText(), "PlayИграть");
}

TEST_F(XmlElementTest, ElementsByTagNameWalksDescendantsInDocumentOrder) {
    std::vector<XmlElement> lines = body().elementsByTagName("Line");
    // Three lines come from the first Text and one from the second, which shows that the search
    // goes below direct children. It keeps repeated matches such as the two "play" lines.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].attribute("text"), "play");
    EXPECT_EQ(lines[2].attribute("text"), "play");
    EXPECT_EQ(lines[3].attribute("text"), "last");
    EXPECT_EQ(body().elementsByTagName("en").size(), 3u);
    // The element that is searched is not part of its own result.
    EXPECT_TRUE(body().elementsByTagName("body").empty());
}

// Callers may chain lookups without checking each step, because a null handle gives null handles,
// empty lists or empty text. An attribute read gives an empty optional, not an empty string.
TEST(XmlElementNullTest, EveryQueryOnANullHandleIsEmpty) {
    XmlElement none;
    EXPECT_TRUE(none.isNull());
    EXPECT_EQ(none.name(), "");
    EXPECT_FALSE(none.attribute("a").has_value());
    EXPECT_EQ(none.innerText(), "");
    EXPECT_TRUE(none.children().empty());
    EXPECT_TRUE(none.firstChild("a").isNull());
    EXPECT_TRUE(none.lastChild("a").isNull());
    EXPECT_TRUE(none.elementsByTagName("a").empty());
    EXPECT_TRUE(none.parent().isNull());
}

}  // namespace
}  // namespace bs
