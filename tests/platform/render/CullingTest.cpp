/*
 * Checks which renderers a camera finds, how much work the search takes and what happens between
 * finding and drawing. Boxes are placed in a scene, then visibleTo returns the names a camera
 * sees, or a full render is recorded by a backend. Static renderers are filed in cells of an
 * index, so several tests move, disable or destroy them and query again to see that the index
 * keeps up. The names tie results to objects, so they must differ wherever a test looks one up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Random.h"
#include "RenderScene.h"

namespace bs {
namespace {

bool has(const std::vector<std::string>& names, const std::string& n) {
    return std::find(names.begin(), names.end(), n) != names.end();
}

// Scene helpers such as camera, box and visibleTo come from the second base, and gtest builds a
// new fixture, hence a new scene, for each test.
class Culling : public ::testing::Test, public test::RenderScene {};

TEST_F(Culling, OnlyWhatTheFrustumHoldsOnTheCameraLayersIsVisible) {
    Camera& cam = camera({0, 40, -40}, {0, 0, 0}, 500.f);
    struct Case {
        const char* name;
        Vec3 at;
        bool isStatic;
        int layer;
        bool visible;
    } cases[] = {
        {"ahead", {0, 0, 0}, false, 0, true},
        {"ahead static", {10, 0, 20}, true, 0, true},
        {"behind", {0, 0, -120}, false, 0, false},
        {"behind static", {0, 0, -120}, true, 0, false},
        {"far left", {-400, 0, 0}, true, 0, false},
        {"beyond far plane", {0, 0, 600}, true, 0, false},
        {"ahead on layer 7", {-5, 0, 5}, true, 7, false},
    };
    for (const Case& c : cases) box(c.name, c.at, c.isStatic, 2.f, c.layer);
    // Clears bit 7 only, so the box on layer 7 is hidden by the mask although it stands in view.
    // The next query, with that bit alone set, shows it.
    cam.cullingMask = ~(1 << 7);
    const auto seen = visibleTo(cam);
    for (const Case& c : cases) EXPECT_EQ(has(seen, c.name), c.visible) << c.name;

    cam.cullingMask = 1 << 7;
    const auto onlySeven = visibleTo(cam);
    ASSERT_EQ(onlySeven.size(), 1u);
    EXPECT_EQ(onlySeven.front(), "ahead on layer 7");
}

TEST_F(Culling, BoundsDecideNotCentres) {
    Camera& cam = camera({0, 10, -30}, {0, 0, 0}, 400.f);
    // A wide flat tile centred well off to the side, like a water tile.
    GameObject& tile = box("tile", {180, 0, 0}, true, 1.f);
    // At 300 wide the tile spans x from 30 to 330, so its near edge is in view while its centre at
    // 180 is not.
    tile.transform().setLocalScale({300, 0.01f, 300});
    // One high above the view: its bounding sphere reaches into the frustum, its flat box does not.
    GameObject& above = box("above", {0, 150, 0}, true, 1.f);
    // The half diagonal is about 212, more than the height of 150, so a test by sphere alone would
    // wrongly keep it.
    above.transform().setLocalScale({300, 0.01f, 300});
    const auto seen = visibleTo(cam);
    EXPECT_TRUE(has(seen, "tile"));
    EXPECT_FALSE(has(seen, "above"));
}

TEST_F(Culling, StaticCopiesAreFiledWhereTheyArePlacedAfterWaking) {
    Camera& cam = camera({0, 40, -40}, {0, 0, 0}, 300.f);
    // As a spawner does: copy at the template's place, then move the copy in the same frame.
    GameObject& isle = box("isle", {0, 0, -900}, true);
    isle.transform().setPosition({5, 0, 5});
    // Filed by its first place at z -900 the isle would be behind the camera and missed.
    EXPECT_TRUE(has(visibleTo(cam), "isle"));
}

TEST_F(Culling, StaticRenderersMovedLaterAreFiledAgainInTime) {
    Camera& cam = camera({0, 40, -40}, {0, 0, 0}, 300.f);
    // The fillers stand far outside the view and only give the index more static entries to keep
    // up to date.
    for (int i = 0; i < 50; ++i) box("filler" + std::to_string(i), {2000.f + 10.f * static_cast<float>(i), 0, 0}, true);
    GameObject& moved = box("moved", {0, 0, 0}, true);
    ASSERT_TRUE(has(visibleTo(cam), "moved"));
    moved.transform().setPosition({0, 0, -800});
    bool gone = false;
    // Refiling may be spread over several queries, so up to ten are allowed; the loop ends at the
    // first one that misses the box.
    for (int q = 0; q < 10 && !gone; ++q) gone = !has(visibleTo(cam), "moved");
    EXPECT_TRUE(gone) << "a moved static renderer kept its old cell";
}

TEST_F(Culling, DisabledOrInactiveRenderersLeaveTheIndex) {
    Camera& cam = camera({0, 40, -40}, {0, 0, 0});
    GameObject& a = box("a", {0, 0, 0}, true);
    GameObject& b = box("b", {3, 0, 0}, false);
    GameObject& c = box("c", {-3, 0, 0}, true);
    a.getComponent<MeshRenderer>()->setEnabled(false);
    b.setActive(false);
    // No step is run after this, so the destroyed box must be gone by the very next query.
    world.engine().destroy(c);
    EXPECT_TRUE(visibleTo(cam).empty());
    a.getComponent<MeshRenderer>()->setEnabled(true);
    b.setActive(true);
    const auto seen = visibleTo(cam);
    EXPECT_TRUE(has(seen, "a") && has(seen, "b"));
    // Two, not three: the destroyed box must not return with the others.
    EXPECT_EQ(seen.size(), 2u);
}

// The endless world keeps every island it laid; a camera over the newest ones must not get slower.
TEST_F(Culling, WorkPerRenderStaysFlatAsTheWorldBehindGrows) {
    Camera& cam = camera({0, 58, -40}, {0, 0, 10}, 1000.f);
    // A fixed seed lays the same islands in each run, so the counts compared below are repeatable.
    Random::initState(7);
    auto layIslands = [&](int n, float zFrom, float zTo) {
        for (int i = 0; i < n; ++i)
            box("isle", {Random::range(-150.f, 150.f), 0, Random::range(zFrom, zTo)}, true, 12.f);
    };
    layIslands(60, -100.f, 200.f);
    RendererIndex::Stats start;
    const auto seenAtStart = visibleTo(cam, &start);
    ASSERT_GT(start.visible, 0);

    // An hour of sailing: thousands of islands laid far behind and around the camera.
    layIslands(6000, -60000.f, -400.f);
    RendererIndex::Stats later;
    const auto seenLater = visibleTo(cam, &later);
    // The new islands all lie at z -400 or less, behind the camera at z -40, so the visible count
    // must not change.
    EXPECT_EQ(later.visible, start.visible);
    // A few extra candidates are tolerated, but nothing that grows with the 6000 islands added.
    EXPECT_LE(later.candidates, start.candidates + 4);
    EXPECT_LE(later.cellsVisited, start.cellsVisited);
}

TEST_F(Culling, EachVisibleObjectIsNotifiedOncePerCameraBeforeItIsDrawn) {
    struct Counter : Component {
        int calls = 0;
        Camera* seenCamera = nullptr;
        void onWillRenderObject() override {
            ++calls;
            // Stored during the callback because the current camera is set only while rendering;
            // after render it is null again.
            seenCamera = Camera::current();
        }
    };
    test::RecordingBackend backend;
    Camera& cam = camera({0, 40, -40}, {0, 0, 0});
    auto& seen = box("seen", {0, 0, 0}, true).addComponent<Counter>();
    auto& hidden = box("hidden", {0, 0, -500}, true).addComponent<Counter>();
    cam.render();
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.seenCamera, &cam);
    EXPECT_EQ(hidden.calls, 0);
    EXPECT_EQ(Camera::current(), nullptr);
    // Each render adds one entry to draws, and the size is asserted first because the next line
    // indexes it.
    ASSERT_EQ(backend.draws.size(), 1u);
    EXPECT_EQ(backend.draws[0].visible, std::vector<std::string>{"seen"});

    // A disabled camera renders on request too.
    cam.setEnabled(false);
    cam.render();
    EXPECT_EQ(seen.calls, 2);
    EXPECT_EQ(backend.draws.size(), 2u);
}

TEST_F(Culling, AnObjectDestroyedWhileNotifiedIsNotDrawn) {
    struct SelfDestroyer : Component {
        // Destroys its own object while the camera is still notifying, after it was found visible
        // and before the draw.
        void onWillRenderObject() override { bs::destroy(gameObject()); }
    };
    test::RecordingBackend backend;
    Camera& cam = camera({0, 40, -40}, {0, 0, 0});
    box("doomed", {0, 0, 0}).addComponent<SelfDestroyer>();
    box("kept", {2, 0, 0});
    cam.render();
    ASSERT_EQ(backend.draws.size(), 1u);
    EXPECT_EQ(backend.draws[0].visible, std::vector<std::string>{"kept"});
}

}  // namespace
}  // namespace bs
