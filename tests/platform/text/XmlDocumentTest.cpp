/*
 * Checks how XmlDocument parses text, reports errors and keeps its elements alive. A failed parse
 * drops the current tree and fills error() with a description, a position and a full message; a
 * later successful parse clears the message. Elements already handed out stay usable through both,
 * and after the document is gone. Other tests cover encodings, entities, very deep nesting and
 * search by tag name.
 */
#include "platform/text/XmlDocument.h"

#include <gtest/gtest.h>

#include <string>

namespace bs {
namespace {

// The line and column are where the parser is expected to stop, counted from 1.
struct BadXml {
    const char* name;
    std::string text;
    int line;
    int column;
};

class XmlDocumentErrorTest : public testing::TestWithParam<BadXml> {};

TEST_P(XmlDocumentErrorTest, ReportsWhereTheTextBreaks) {
    const BadXml& c = GetParam();
    XmlDocument document;
    EXPECT_FALSE(document.parse(c.text));
    EXPECT_FALSE(document.isLoaded());
    EXPECT_TRUE(document.documentElement().isNull());
    EXPECT_FALSE(document.error().description.empty());
    EXPECT_EQ(document.error().line, c.line);
    EXPECT_EQ(document.error().column, c.column);
    // rfind with start position 0 can match only at the beginning, so a result of 0 means that the
    // message starts with this prefix.
    EXPECT_EQ(document.error().message.rfind(
                  "line " + std::to_string(c.line) + ", column " + std::to_string(c.column) + ": ", 0),
              0u)
        << document.error().message;
}

// A mismatched end tag is reported at its name: in the third line, two spaces and "</" put it in
// column 5. An unterminated attribute is reported just after its opening quote, in column 13. Text
// that ends too early is reported at its last byte. Columns count bytes, and the three of the byte
// order mark are included, which gives 6 for the mark followed by <a>.
INSTANTIATE_TEST_SUITE_P(
    Cases, XmlDocumentErrorTest,
    testing::Values(BadXml{"Empty", "", 1, 1},
                    BadXml{"MismatchedEnd", "<body>\n  <Text>\n  </Txet>\n</body>", 3, 5},
                    BadXml{"Unclosed", "<body><Text>", 1, 12},
                    BadXml{"BrokenAttribute", "<body>\n<Line text=\"a></Line></body>", 2, 13},
                    BadXml{"TruncatedUtf8Bom", "\xEF\xBB\xBF<a>", 1, 6}),
    [](const testing::TestParamInfo<BadXml>& info) { return std::string(info.param.name); });

TEST(XmlDocumentTest, FailedParseDropsThePreviousTreeButKeepsHandlesAlive) {
    XmlDocument document;
    ASSERT_TRUE(document.parse("<body><Text>kept</Text></body>"));
    XmlElement text = document.documentElement().firstChild("Text");

    EXPECT_FALSE(document.parse("<broken"));
    EXPECT_TRUE(document.documentElement().isNull());
    // The tree this element belongs to is no longer the document's, yet its content must still be
    // readable.
    EXPECT_EQ(text.innerText(), "kept");

    ASSERT_TRUE(document.parse("<other/>"));
    EXPECT_TRUE(document.error().message.empty());
    EXPECT_EQ(document.documentElement().name(), "other");
    EXPECT_EQ(text.innerText(), "kept");
}

TEST(XmlDocumentTest, HandlesOutliveTheDocument) {
    XmlElement line;
    {
        XmlDocument document = XmlDocument::fromText(R"(<body><Text><Line text="play"/></Text></body>)");
        line = document.documentElement().firstChild("Text").firstChild("Line");
    }
    EXPECT_EQ(line.attribute("text"), "play");
    // The parent must be reachable too, so a handle keeps more than its own element alive.
    EXPECT_EQ(line.parent().name(), "Text");
}

TEST(XmlDocumentTest, ReadsByteOrderMarkAndUtf16) {
    XmlDocument utf8 = XmlDocument::fromText("\xEF\xBB\xBF<ru>Играть</ru>");
    ASSERT_TRUE(utf8.isLoaded()) << utf8.error().message;
    EXPECT_EQ(utf8.documentElement().innerText(), "Играть");

    // The length is given because the text contains zero bytes, which would otherwise end it
    // early. It is 2 bytes of mark plus 8 units of 2 bytes, 18 in all. The unit stored as 16 04 is
    // U+0416, which is D0 96 in UTF-8.
    const std::string utf16le("\xFF\xFE<\0a\0>\0\x16\x04<\0/\0a\0>\0", 18);
    XmlDocument wide = XmlDocument::fromText(utf16le);
    ASSERT_TRUE(wide.isLoaded()) << wide.error().message;
    EXPECT_EQ(wide.documentElement().innerText(), "\xD0\x96");
}

// Entities declared in the DOCTYPE stay in the text as written, so no file is read and no
// replacement text is inserted. Only the predefined &amp; and the character reference &#65; are
// decoded, to & and A.
TEST(XmlDocumentTest, DeclaredEntitiesAreNotExpanded) {
    const std::string text =
        "<?xml version=\"1.0\"?>\n"
        "<!DOCTYPE body [<!ENTITY secret SYSTEM \"file:///etc/passwd\"><!ENTITY a \"aaaa\">]>\n"
        "<body>&secret;&a;&amp;&#65;</body>";
    XmlDocument document = XmlDocument::fromText(text);
    ASSERT_TRUE(document.isLoaded()) << document.error().message;
    EXPECT_EQ(document.documentElement().innerText(), "&secret;&a;&A");
}

// With 200000 levels, a parse, search or cleanup that recursed once per level could exhaust the
// stack.
TEST(XmlDocumentTest, DeepNestingNeitherCrashesNorOverflows) {
    constexpr int depth = 200000;
    std::string text;
    for (int i = 0; i < depth; ++i) text += "<a>";
    text += "x<b/>";
    for (int i = 0; i < depth; ++i) text += "</a>";
    XmlDocument document = XmlDocument::fromText(text);
    ASSERT_TRUE(document.isLoaded()) << document.error().message;
    EXPECT_EQ(document.documentElement().innerText(), "x");
    EXPECT_EQ(document.elementsByTagName("b").size(), 1u);
    // The count includes the outermost element, which is the document element.
    EXPECT_EQ(document.elementsByTagName("a").size(), static_cast<std::size_t>(depth));
}

// The document's search covers its root as well, unlike the search on an element, which starts
// below it.
TEST(XmlDocumentTest, ElementsByTagNameIncludesTheDocumentElement) {
    XmlDocument document = XmlDocument::fromText("<body><x><body/></x></body>");
    std::vector<XmlElement> found = document.elementsByTagName("body");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], document.documentElement());
    EXPECT_EQ(found[1].parent().name(), "x");
}

}  // namespace
}  // namespace bs
