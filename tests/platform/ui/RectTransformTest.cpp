/*
 * Checks how anchors, pivot, position and size turn into pixel rectangles, and how a canvas scaler
 * picks its pixels per unit. Most checks are tables of cases: a layout case builds its element in
 * a fresh scene and compares screenRect() with a rectangle worked out by hand, and a scaler case
 * needs no scene at all. The remaining tests go the other way, setting a screen position or an
 * edge and reading the rectangle back. Coordinates start at the lower left of an 800 × 600 screen,
 * with y upwards.
 */
#include "platform/ui/RectTransform.h"

#include <functional>
#include <string>

#include "UiScene.h"
#include "platform/ui/CanvasScaler.h"

namespace bs {
namespace {

// Anchors and pivot are fractions of the parent's and the element's own rectangle; position and
// size are in canvas units.
struct Placement {
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
};

// A null parent creates the object at the top of the scene, outside the canvas.
RectTransform& place(Engine& e, GameObject* parent, const Placement& p, const std::string& name = "element") {
    GameObject& go = e.createGameObject(name, parent ? &parent->transform() : nullptr);
    auto& rt = go.addComponent<RectTransform>();
    rt.anchorMin = p.anchorMin;
    rt.anchorMax = p.anchorMax;
    rt.pivot = p.pivot;
    rt.anchoredPosition = p.anchoredPosition;
    rt.sizeDelta = p.sizeDelta;
    return rt;
}

struct LayoutCase {
    const char* name;
    // A function rather than ready data, because the element can be built only once the test's
    // world exists. It receives the canvas so that a case can add a scaler to it, and returns the
    // element to measure.
    std::function<RectTransform&(Engine&, GameObject& canvas)> build;
    UiRect expected;
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

class Layout : public test::UiScene, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(Layout, GivesThePixelRectangle) {
    const RectTransform& rt = GetParam().build(world.engine(), *canvasObject);
    const UiRect r = rt.screenRect();
    const UiRect& e = GetParam().expected;
    EXPECT_NEAR(r.x, e.x, 1e-3f);
    EXPECT_NEAR(r.y, e.y, 1e-3f);
    EXPECT_NEAR(r.width, e.width, 1e-3f);
    EXPECT_NEAR(r.height, e.height, 1e-3f);
}

const Vec2 kMid{0.5f, 0.5f};

const LayoutCase kLayoutCases[] = {
    {"CentredPointAnchorsOffsetByPosition",
     [](Engine& e, GameObject& c) -> RectTransform& {
         // The pivot lands at (400 + 10, 300 + 20) = (410, 320); taking off half the size, (50,
         // 25), gives the corner (360, 295).
         return place(e, &c, {kMid, kMid, kMid, {10, 20}, {100, 50}});
     },
     {360, 295, 100, 50}},
    {"LowerLeftPivotAtItsCorner",
     [](Engine& e, GameObject& c) -> RectTransform& {
         return place(e, &c, {{0, 0}, {0, 0}, {0, 0}, {5, 5}, {20, 10}});
     },
     {5, 5, 20, 10}},
    {"UpperRightCornerInset",
     [](Engine& e, GameObject& c) -> RectTransform& {
         // The pivot is the element's upper right corner, at (790, 590), so the lower left is 50
         // less on each axis.
         return place(e, &c, {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 50}});
     },
     {740, 540, 50, 50}},
    {"StretchedFillsTheParent",
     [](Engine& e, GameObject& c) -> RectTransform& {
         return place(e, &c, {{0, 0}, {1, 1}, kMid, {0, 0}, {0, 0}});
     },
     {0, 0, 800, 600}},
    {"StretchedShrunkBySizeDelta",
     [](Engine& e, GameObject& c) -> RectTransform& {
         // With stretched anchors sizeDelta is added to the parent's size: 800 - 20 = 780 and 600
         // - 40 = 560, centred, which leaves margins of 10 and 20.
         return place(e, &c, {{0, 0}, {1, 1}, kMid, {0, 0}, {-20, -40}});
     },
     {10, 20, 780, 560}},
    {"BottomBarStretchedAcross",
     [](Engine& e, GameObject& c) -> RectTransform& {
         // The two axes differ: the width stretches between anchors 0 and 1, while the height has
         // both anchors at 0 and is just sizeDelta's 30.
         return place(e, &c, {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 30}});
     },
     {0, 0, 800, 30}},
    {"ScaleWithScreenSizeDoublesOnATwiceLargerScreen",
     [](Engine& e, GameObject& c) -> RectTransform& {
         auto& s = c.addComponent<CanvasScaler>();
         s.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
         s.referenceResolution = {400, 300};
         // The scale is 800 / 400 = 2 and applies to offset and size alike: the pivot is at x =
         // 400 + 20 and the width is 200, so the left edge is at 320.
         return place(e, &c, {kMid, kMid, kMid, {10, 0}, {100, 50}});
     },
     {320, 250, 200, 100}},
    {"ScaledCanvasStretchStillCoversTheScreen",
     [](Engine& e, GameObject& c) -> RectTransform& {
         auto& s = c.addComponent<CanvasScaler>();
         s.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
         s.referenceResolution = {1920, 1080};
         s.matchWidthOrHeight = 0.5f;
         // The scale is not a round number here, but it must cancel out: a stretched element
         // covers the screen at any scale.
         return place(e, &c, {{0, 0}, {1, 1}, kMid, {0, 0}, {0, 0}});
     },
     {0, 0, 800, 600}},
    {"NestedInsideItsParent",
     [](Engine& e, GameObject& c) -> RectTransform& {
         RectTransform& parent = place(e, &c, {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100}}, "parent");
         // The child is 20 smaller than its 200 × 100 parent each way and centred in it, so it
         // sits 10 inside the parent's corner at (100, 100).
         return place(e, &parent.gameObject(), {{0, 0}, {1, 1}, kMid, {0, 0}, {-20, -20}});
     },
     {110, 110, 180, 80}},
    {"ParentScaleScalesTheChildAboutTheParentPivot",
     [](Engine& e, GameObject& c) -> RectTransform& {
         RectTransform& parent = place(e, &c, {kMid, kMid, kMid, {0, 0}, {100, 100}}, "parent");
         parent.transform().setLocalScale({2, 2, 1});
         // Scaling by 2 about the centre spreads the parent over 300 to 500 by 200 to 400. The
         // child starts at its upper right corner, and its own size doubles to 20.
         return place(e, &parent.gameObject(), {{1, 1}, {1, 1}, {0, 0}, {0, 0}, {10, 10}});
     },
     {500, 400, 20, 20}},
    {"OwnScaleGrowsAboutThePivot",
     [](Engine& e, GameObject& c) -> RectTransform& {
         RectTransform& rt = place(e, &c, {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {40, 20}});
         // The pivot is the lower left corner, so (100, 100) stays put while the size becomes 40 ×
         // 1.5 = 60 by 20 × 0.5 = 10.
         rt.transform().setLocalScale({1.5f, 0.5f, 1});
         return rt;
     },
     {100, 100, 60, 10}},
    {"PlainObjectInBetweenIsSkipped",
     [](Engine& e, GameObject& c) -> RectTransform& {
         // This object has no RectTransform, so the anchors must resolve against the canvas above
         // it: 800 - 80 = 720.
         GameObject& plain = e.createGameObject("plain", &c.transform());
         return place(e, &plain, {{1, 0}, {1, 0}, {1, 0}, {0, 0}, {80, 40}});
     },
     {720, 0, 80, 40}},
    {"WithoutACanvasTheScreenIsTheParent",
     [](Engine& e, GameObject&) -> RectTransform& {
         // Anchored to the upper left, the top edge is at 600 - 10 = 590, and a height of 30 puts
         // the bottom at 560.
         return place(e, nullptr, {{0, 1}, {0, 1}, {0, 1}, {10, -10}, {30, 30}});
     },
     {10, 560, 30, 30}},
};

INSTANTIATE_TEST_SUITE_P(RectTransform, Layout, ::testing::ValuesIn(kLayoutCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct ScalerCase {
    const char* name;
    CanvasScaler::ScaleMode mode;
    Vec2 reference;
    float match;
    float constant;
    Vec2 screen;
    float expected;
};

void PrintTo(const ScalerCase& c, std::ostream* os) {
    *os << c.name;
}

class Scaler : public ::testing::TestWithParam<ScalerCase> {};

TEST_P(Scaler, PixelsPerUnit) {
    const ScalerCase& c = GetParam();
    CanvasScaler s;
    s.uiScaleMode = c.mode;
    s.referenceResolution = c.reference;
    s.matchWidthOrHeight = c.match;
    s.scaleFactor = c.constant;
    EXPECT_NEAR(s.scaleFactorFor(c.screen), c.expected, 1e-4f);
}

using Mode = CanvasScaler::ScaleMode;
// On a 1600 × 600 screen with an 800 × 600 reference the width ratio is 2 and the height ratio 1.
// A match of 0.5 gives √(2 × 1) ≈ 1.414, not the average 1.5. A zero reference width or a zero
// constant factor falls back to 1.
const ScalerCase kScalerCases[] = {
    {"ConstantUsesItsFactor", Mode::ConstantPixelSize, {800, 600}, 0.f, 1.5f, {1600, 1200}, 1.5f},
    {"MatchWidth", Mode::ScaleWithScreenSize, {800, 600}, 0.f, 1.f, {1600, 600}, 2.f},
    {"MatchHeight", Mode::ScaleWithScreenSize, {800, 600}, 1.f, 1.f, {1600, 600}, 1.f},
    {"HalfwayIsTheGeometricMean",
     Mode::ScaleWithScreenSize,
     {800, 600},
     0.5f,
     1.f,
     {1600, 600},
     std::sqrt(2.f)},
    {"PortraitPhoneOnLandscapeReference",
     Mode::ScaleWithScreenSize,
     {1920, 1080},
     0.f,
     1.f,
     {1080, 2340},
     1080.f / 1920.f},
    {"ReferenceWithoutAreaKeepsOnePixel", Mode::ScaleWithScreenSize, {0, 600}, 0.f, 1.f, {1600, 600}, 1.f},
    {"NonPositiveConstantKeepsOnePixel", Mode::ConstantPixelSize, {800, 600}, 0.f, 0.f, {800, 600}, 1.f},
};

INSTANTIATE_TEST_SUITE_P(CanvasScaler, Scaler, ::testing::ValuesIn(kScalerCases),
                         [](const auto& info) { return std::string(info.param.name); });

class RectPlacement : public test::UiScene {};

TEST_F(RectPlacement, ScreenPositionLandsThePivotOnTheScreenPoint) {
    auto& scaler = canvasObject->addComponent<CanvasScaler>();
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {1600, 1200};
    RectTransform& parent =
        place(world.engine(), canvasObject, {{1, 1}, {1, 1}, {1, 1}, {-30, -40}, {300, 200}}, "p");
    // Uneven parent scale on top of a canvas scale of 800 / 1600 = 0.5, so setScreenPosition has
    // to undo both, separately for each axis, as well as the stretched anchors.
    parent.transform().setLocalScale({0.5f, 2.f, 1.f});
    RectTransform& bar =
        place(world.engine(), &parent.gameObject(), {{0, 0}, {1, 0}, {0.5f, 0}, {7, 3}, {-10, 12}});
    bar.setScreenPosition({123.f, 77.f});
    EXPECT_NEAR(bar.screenPosition().x, 123.f, 1e-3f);
    EXPECT_NEAR(bar.screenPosition().y, 77.f, 1e-3f);
    const UiRect r = bar.screenRect();
    EXPECT_NEAR(r.y, 77.f, 1e-3f) << "the pivot is at the bottom edge";
    EXPECT_NEAR(r.center().x, 123.f, 1e-3f);
}

TEST_F(RectPlacement, OffsetsMoveEdgesWithoutTouchingTheOthers) {
    // The off-centre pivot matters: resizing moves the edges around it, so each setter must shift
    // the position as well to hold the opposite edge. The rectangle starts as x 30 to 730, y 80 to
    // 580.
    RectTransform& rt =
        place(world.engine(), canvasObject, {{0, 0}, {1, 1}, {0.3f, 0.8f}, {0, 0}, {-100, -100}});
    const UiRect before = rt.screenRect();
    rt.setOffsetMin(rt.offsetMin() + Vec2(-60.f, 0.f));
    // Both edges have now moved by -60, giving x from -30 to 670 with the width still 700.
    rt.setOffsetMax(rt.offsetMax() + Vec2(-60.f, 0.f));
    UiRect after = rt.screenRect();
    EXPECT_NEAR(after.x, before.x - 60.f, 1e-3f);
    EXPECT_NEAR(after.xMax(), before.xMax() - 60.f, 1e-3f);
    EXPECT_NEAR(after.y, before.y, 1e-3f);
    EXPECT_NEAR(after.height, before.height, 1e-3f);

    rt.setOffsetMax(rt.offsetMax() + Vec2(0.f, 60.f));
    after = rt.screenRect();
    EXPECT_NEAR(after.yMax(), before.yMax() + 60.f, 1e-3f);
    EXPECT_NEAR(after.y, before.y, 1e-3f);
}

TEST_F(RectPlacement, FollowsTheScreenSizeAtOnce) {
    RectTransform& rt = place(world.engine(), canvasObject, {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {10, 10}});
    EXPECT_EQ(rt.screenRect(), UiRect(790, 590, 10, 10));
    // No step follows, so the rectangle must be computed from the current screen size: 1125 - 10 =
    // 1115 and 2436 - 10 = 2426.
    Screen::setSize(1125, 2436);
    EXPECT_EQ(rt.screenRect(), UiRect(1115, 2426, 10, 10));
}

}  // namespace
}  // namespace bs
