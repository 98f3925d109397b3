#include "platform/ui/NineSlice.h"

#include <gtest/gtest.h>

namespace bs {
namespace {

float total(const std::vector<NineSlice::Piece>& pieces) {
    float area = 0.f;
    for (const auto& p : pieces) area += p.dest.width * p.dest.height;
    return area;
}

struct CutCase {
    const char* name;
    UiRect dest;
    Vec4 border;
    float scale;
    // Expected destination edges of the first (lower left) piece and the piece count.
    float cornerWidth, cornerHeight;
    std::size_t pieces;
};

void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

class Cut : public ::testing::TestWithParam<CutCase> {};

// A 128 × 128 picture with a border of 40 on the left, 20 at the bottom, 40 on the right, 30 at the top.
TEST_P(Cut, CornersKeepTheirSizeAndThePiecesTileTheRectangle) {
    const CutCase& c = GetParam();
    const auto pieces = NineSlice::cut(c.dest, {128.f, 128.f}, c.border, c.scale);
    ASSERT_EQ(pieces.size(), c.pieces);
    EXPECT_FLOAT_EQ(pieces.front().dest.x, c.dest.x);
    EXPECT_FLOAT_EQ(pieces.front().dest.y, c.dest.y);
    EXPECT_NEAR(pieces.front().dest.width, c.cornerWidth, 1e-3f);
    EXPECT_NEAR(pieces.front().dest.height, c.cornerHeight, 1e-3f);
    EXPECT_NEAR(total(pieces), c.dest.width * c.dest.height, 0.01f);
    // The lower left corner samples the picture's lower left border, whatever the destination's size
    // (without a border the one piece is the whole picture).
    EXPECT_FLOAT_EQ(pieces.front().uv.x, 0.f);
    EXPECT_FLOAT_EQ(pieces.front().uv.y, 0.f);
    EXPECT_NEAR(pieces.front().uv.width, c.border.x > 0.f ? c.border.x / 128.f : 1.f, 1e-5f);
    EXPECT_NEAR(pieces.front().uv.height, c.border.y > 0.f ? c.border.y / 128.f : 1.f, 1e-5f);
    // The last piece ends at the picture's upper right corner.
    EXPECT_FLOAT_EQ(pieces.back().uv.xMax(), 1.f);
    EXPECT_FLOAT_EQ(pieces.back().uv.yMax(), 1.f);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, Cut,
    ::testing::Values(CutCase{"small", {10, 20, 200, 90}, {40, 20, 40, 30}, 1.f, 40, 20, 9},
                      CutCase{"large", {0, 0, 900, 300}, {40, 20, 40, 30}, 1.f, 40, 20, 9},
                      // Corners follow the canvas scale (twice the pixels at a scale of 2).
                      CutCase{"scaled", {0, 0, 900, 300}, {40, 20, 40, 30}, 2.f, 80, 40, 9},
                      // Narrower than both side borders: they shrink in proportion and meet, so no
                      // middle column is left.
                      CutCase{"narrow", {0, 0, 40, 300}, {40, 20, 40, 30}, 1.f, 20, 20, 6},
                      CutCase{"no border", {0, 0, 50, 50}, {0, 0, 0, 0}, 1.f, 50, 50, 1}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST(NineSlice, NothingToCutGivesNoPieces) {
    EXPECT_TRUE(NineSlice::cut({0, 0, 0, 10}, {64, 64}, {8, 8, 8, 8}, 1.f).empty());
    EXPECT_TRUE(NineSlice::cut({0, 0, 10, 10}, {0, 64}, {8, 8, 8, 8}, 1.f).empty());
    // A broken scale is taken as 1 rather than spreading NaN through the geometry.
    const auto pieces = NineSlice::cut({0, 0, 100, 100}, {64, 64}, {8, 8, 8, 8}, std::nanf(""));
    ASSERT_EQ(pieces.size(), 9u);
    EXPECT_FLOAT_EQ(pieces.front().dest.width, 8.f);
}

}  // namespace
}  // namespace bs
