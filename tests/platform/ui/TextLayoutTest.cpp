/*
 * Checks how text is broken into lines and how the lines stack into a box. The tests hand
 * TextLayout::lay() a measuring function with simple widths, then turn the resulting byte ranges
 * back into strings to compare them. Since the measure counts bytes, expected breaks can be worked
 * out by counting characters in the ASCII cases.
 */
#include "platform/ui/TextLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bs {
namespace {

// Every byte is 10 units wide, so widths are easy to read.
float tenPerByte(const char* b, const char* e) { return static_cast<float>(e - b) * 10.f; }

// A line holds byte offsets, end exclusive, into the text that was laid out, so the same string
// must be passed here.
std::vector<std::string> linesOf(const std::string& text, const TextLayout& l) {
    std::vector<std::string> out;
    for (const auto& line : l.lines) out.push_back(text.substr(line.begin, line.end - line.begin));
    return out;
}

struct LayCase {
    const char* name;
    std::string text;
    float wrap;
    std::vector<std::string> lines;
};

void PrintTo(const LayCase& c, std::ostream* os) { *os << c.name; }

class Lay : public ::testing::TestWithParam<LayCase> {};

TEST_P(Lay, BreaksWhereTheTextSaysAndWhereItMustFit) {
    const LayCase& c = GetParam();
    const TextLayout l = TextLayout::lay(c.text, c.wrap, 20.f, 1.f, tenPerByte);
    EXPECT_EQ(linesOf(c.text, l), c.lines);
    // The width covers just the bytes kept in the line; spaces dropped at a wrap do not count.
    for (const auto& line : l.lines) EXPECT_FLOAT_EQ(line.width, static_cast<float>(line.end - line.begin) * 10.f);
}

// At wrap 100, "sink the" takes 80 but "sink the whole" 140, so it breaks there; "whole fleet"
// takes 110 and breaks too. A negative wrap means no limit.
INSTANTIATE_TEST_SUITE_P(
    Cases, Lay,
    ::testing::Values(LayCase{"fits", "play now", 200.f, {"play now"}},
                      LayCase{"wraps at spaces", "sink the whole fleet", 100.f, {"sink the", "whole", "fleet"}},
                      LayCase{"no wrap width", "sink the whole fleet", -1.f, {"sink the whole fleet"}},
                      LayCase{"long word stays whole", "unsinkable ship", 50.f, {"unsinkable", "ship"}},
                      LayCase{"line breaks kept", "one\n\ntwo", 500.f, {"one", "", "two"}},
                      LayCase{"spaces at a wrap dropped", "ab    cd", 40.f, {"ab", "cd"}},
                      LayCase{"empty", "", 100.f, {""}}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST(TextLayout, LinesStackBySizeAndSpacingAndTheBoxChecksBothAxes) {
    // Lines start 20 x 1.5 = 30 apart. The last adds its size without spacing, so the height is 60
    // + 20 = 80.
    const TextLayout l = TextLayout::lay("a b c", 10.f, 20.f, 1.5f, tenPerByte);
    ASSERT_EQ(l.lines.size(), 3u);
    EXPECT_FLOAT_EQ(l.lines[1].top, 30.f);
    EXPECT_FLOAT_EQ(l.lines[2].top, 60.f);
    EXPECT_FLOAT_EQ(l.height, 80.f);
    EXPECT_FLOAT_EQ(l.width, 10.f);
    EXPECT_TRUE(l.fits({10.f, 80.f}));
    EXPECT_FALSE(l.fits({10.f, 70.f}));
    EXPECT_FALSE(l.fits({5.f, 80.f}));
}

TEST(TextLayout, MultiByteLettersAreNeverCut) {
    // Cyrillic letters are two bytes each; breaks fall only at spaces, so every line is valid text.
    const std::string text = "Играть снова сейчас";
    // The six-letter words are 12 bytes, or 120 wide, and fit in 130; adding a neighbour does not.
    const TextLayout l = TextLayout::lay(text, 130.f, 20.f, 1.f, tenPerByte);
    EXPECT_EQ(linesOf(text, l), (std::vector<std::string>{"Играть", "снова", "сейчас"}));
}

}  // namespace
}  // namespace bs
