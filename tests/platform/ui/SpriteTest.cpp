/*
 * Checks the look-up of sprite pictures by name, the parsing of their borders, and an image taking
 * its size from its sprite. The library is used through static calls, so the look-up tests clear
 * it first and do not depend on what an earlier test loaded. They also create a TestWorld before
 * the first find().
 */
#include "platform/ui/Sprite.h"

#include <gtest/gtest.h>

#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/TestWorld.h"

namespace bs {
namespace {

TEST(SpriteLibrary, ReadsTheContentsPicturesWithTheirBorders) {
    test::TestWorld world;
    SpriteLibrary::clear();
    const auto button = SpriteLibrary::find("ButtonOrange");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->width, 128);
    EXPECT_EQ(button->height, 128);
    // Four bytes per pixel in rows of 128, alpha last: pixel (64, 64) has its alpha at (64 x 128 +
    // 64) x 4 + 3 = 33027.
    EXPECT_EQ(button->rgba.size(), 128u * 128u * 4u);
    EXPECT_TRUE(button->hasBorder());
    EXPECT_FLOAT_EQ(button->border.x, 40.f);
    // The face's middle is opaque, the very corner transparent.
    const auto alphaAt = [&](int x, int y) { return button->rgba[(static_cast<std::size_t>(y) * 128 + x) * 4 + 3]; };
    EXPECT_EQ(alphaAt(64, 64), 255);
    EXPECT_EQ(alphaAt(0, 0), 0);
    // Icons are not sliced; the same object comes back on the next look-up.
    const auto star = SpriteLibrary::find("StarGold");
    ASSERT_TRUE(star);
    EXPECT_FALSE(star->hasBorder());
    EXPECT_EQ(SpriteLibrary::find("StarGold"), star);
}

TEST(SpriteLibrary, NamesWithoutAPictureOrThatLeaveTheFolderFindNothing) {
    test::TestWorld world;
    SpriteLibrary::clear();
    // Has to exist before the look-ups, since it is asked afterwards for the message they logged.
    test::LogCapture log;
    EXPECT_FALSE(SpriteLibrary::find("NoSuchSprite"));
    EXPECT_FALSE(SpriteLibrary::find(""));
    EXPECT_FALSE(SpriteLibrary::find("../Sounds/click"));
    EXPECT_FALSE(SpriteLibrary::find("/etc/passwd"));
    EXPECT_TRUE(log.contains("not a plain name"));
}

TEST(SpriteLibrary, BordersThatAreNotFourNonNegativeNumbersAreSkipped) {
    // One bad entry does not spoil the rest: "Good" survives next to a short list, a negative
    // number, a string and an entry with no border.
    test::LogCapture log;
    const auto borders = SpriteLibrary::parseBorders(R"({
        "Good": {"border": [1, 2, 3, 4]},
        "Short": {"border": [1, 2, 3]},
        "Negative": {"border": [1, -2, 3, 4]},
        "Text": {"border": ["1", 2, 3, 4]},
        "Plain": {"size": [64, 64]}
    })");
    ASSERT_EQ(borders.size(), 1u);
    EXPECT_EQ(borders[0].first, "Good");
    EXPECT_EQ(borders[0].second, Vec4(1, 2, 3, 4));
    EXPECT_TRUE(log.contains("Short"));
    EXPECT_TRUE(log.contains("Negative"));
    EXPECT_TRUE(SpriteLibrary::parseBorders("not json").empty());
    // Valid JSON whose top level is not an object also yields no borders.
    EXPECT_TRUE(SpriteLibrary::parseBorders("[1, 2]").empty());
}

TEST(Image, NativeSizeIsTheSpritesPixels) {
    test::TestWorld world;
    GameObject& go = world.create("Icon");
    auto& rt = go.addComponent<RectTransform>();
    // Differs from the picture's 64 x 64, so the change is visible.
    rt.sizeDelta = {10.f, 10.f};
    Image& img = go.addComponent<Image>();
    img.sprite = "Coin";
    img.setNativeSize();
    EXPECT_EQ(rt.sizeDelta, Vec2(64.f, 64.f));
    img.sprite = "NoSuchSprite";
    img.setNativeSize();
    EXPECT_EQ(rt.sizeDelta, Vec2(64.f, 64.f)) << "left alone without a picture";
}

}  // namespace
}  // namespace bs
