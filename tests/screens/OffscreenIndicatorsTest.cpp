/*
 * Checks the badges that point at bots outside the view, first in a loaded battle and then on the
 * placement function alone. The fixture starts a battle, stops new bots from coming, and moves the
 * existing ones about on the water plane. After one frame the tests read back which badges the
 * layer shows, where they sit and which way they point. startBattle must run before the helpers,
 * since it fills the bot list, the layer and the camera they use. One test compares the bots' own
 * list with a walk of the world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "battle/BotHealth.h"
#include "battle/FindCamera.h"
#include "battle/FindPlayer.h"
#include "battle/StateGame.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"
#include "screens/OffscreenIndicators.h"
#include "services/PrefsHelper.h"
#include "support/TestWorld.h"

namespace {

constexpr float kWidth = 1280.f, kHeight = 720.f;

class Indicators : public ::testing::Test {
protected:
    // The player, camera, level state, time scale and screen size are statics shared by the whole
    // process, so each case sets them afresh instead of inheriting what the last one left.
    Indicators() {
        bs::registerGameTypes();
        FindPlayer::player.reset();
        FindCamera::camera.reset();
        StateGame::OnStartLevel();
        bs::Time::setTimeScale(1.f);
        bs::Screen::setSize(static_cast<int>(kWidth), static_cast<int>(kHeight));
    }

    // A battle with its spawners stopped, so no bot comes from off screen while a case runs.
    void startBattle() {
        PrefsHelper::SetInt("CurrentLevel", 1);
        ASSERT_TRUE(world.loadScene("Game"));
        // The battle runs for a second before the spawners are switched off, so that there are
        // bots to collect below.
        world.runSeconds(1.f);
        ASSERT_NE(world.find("Spawners"), nullptr);
        world.find("Spawners")->setActive(false);
        bots = world.engine().findObjectsOfType<BotHealth>();
        ASSERT_FALSE(bots.empty());
        layer = world.engine().findObjectOfType<OffscreenIndicators>();
        ASSERT_NE(layer, nullptr);
        camera = FindCamera::Find();
        ASSERT_NE(camera, nullptr);
    }

    // The water point at the middle of the view.
    bs::Vec3 centreOfView() const {
        const bs::Vec3 c = camera->transform().position();
        const bs::Vec3 f = camera->transform().forward();
        // Solves c.y + f.y * t = 0 for the ray along the view. From a height of 50 with f.y =
        // -0.5, t is 100. The camera has to look downwards, or t would be negative or undefined.
        const float t = -c.y / f.y;
        return c + f * t;
    }

    // Every bot but the first on the middle of the water in view; the first where the case puts it.
    void place(const bs::Vec3& first) {
        const bs::Vec3 centre = centreOfView();
        // The others stand 3 units apart along x (3, 6, 9 and so on from the centre), close enough
        // to stay in view, so a badge can belong to the first bot alone.
        for (std::size_t i = 0; i < bots.size(); ++i)
            bots[i]->transform().setPosition(i == 0 ? first : centre + bs::Vec3(float(i) * 3.f, 0.f, 0.f));
        // The layer needs a frame to see the new positions, so its badges are read after this.
        world.runFrames(1);
    }

    bs::test::TestWorld world;
    std::vector<BotHealth*> bots;
    OffscreenIndicators* layer = nullptr;
    bs::Camera* camera = nullptr;
};

struct EdgeCase {
    const char* name;
    bs::Vec3 offset;   // from the camera, on the water
    bool fromCentre;   // the offset is from the middle of the view instead
    char edge;         // 'L', 'R', 'T', 'B', or 0 for no badge
};

TEST_F(Indicators, ABotOffEachSideGetsOneBadgeOnThatEdgePointingAtItAndABotInViewNone) {
    startBattle();
    const EdgeCase cases[] = {
        {"in view", {0, 0, 0}, true, 0},
        {"far left", {-400, 0, 0}, true, 'L'},
        {"far right", {400, 0, 0}, true, 'R'},
        {"far ahead, above the top edge", {0, 0, 600}, false, 'T'},
        {"just below the camera, under the bottom edge", {0, 0, -20}, false, 'B'},
        {"far behind the camera", {0, 0, -400}, false, 'B'},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        bs::Vec3 base = c.fromCentre ? centreOfView() : camera->transform().position();
        // The camera hangs above the water, so its height is dropped before the offset is added.
        base.y = 0.f;
        place(base + c.offset);
        const std::vector<bs::GameObject*> shown = layer->shownIndicators();
        if (!c.edge) {
            EXPECT_TRUE(shown.empty());
            continue;
        }
        ASSERT_EQ(shown.size(), 1u) << "one badge, for the one bot out of view";
        const bs::Vec2 at = shown[0]->getComponent<bs::RectTransform>()->screenPosition();
        // The pip is the badge's first child, and its offset from the badge's middle gives the
        // direction the badge points in.
        const bs::Vec2 pip = shown[0]->transform().children().front()->gameObject()
                                 .getComponent<bs::RectTransform>()->anchoredPosition;
        const float margin = layer->margin;
        switch (c.edge) {
            case 'L':
                EXPECT_NEAR(at.x, margin, 1.f);
                // Being further left than it is up or down keeps the pip within 45 degrees of
                // straight left: (-10, 4) passes, (-4, 10) does not. The other edges use the same
                // test turned round.
                EXPECT_LT(pip.x, -std::abs(pip.y));
                break;
            case 'R':
                EXPECT_NEAR(at.x, kWidth - margin, 1.f);
                EXPECT_GT(pip.x, std::abs(pip.y));
                break;
            case 'T':
                // Screen y grows upwards, so the top edge is at 720 minus the margin and the
                // bottom edge at the margin.
                EXPECT_NEAR(at.y, kHeight - margin, 1.f);
                EXPECT_GT(pip.y, std::abs(pip.x));
                break;
            case 'B':
                EXPECT_NEAR(at.y, margin, 1.f);
                EXPECT_LT(pip.y, -std::abs(pip.x));
                break;
        }
        // The switch checks one axis. These bounds check both, so a badge on the left edge cannot
        // slide off past a corner.
        EXPECT_GE(at.x, margin - 1.f);
        EXPECT_LE(at.x, kWidth - margin + 1.f);
        EXPECT_GE(at.y, margin - 1.f);
        EXPECT_LE(at.y, kHeight - margin + 1.f);
    }
}

TEST_F(Indicators, ASunkBotLosesItsBadge) {
    startBattle();
    bs::Vec3 left = centreOfView() + bs::Vec3(-400, 0, 0);
    place(left);
    ASSERT_EQ(layer->shownIndicators().size(), 1u);
    bs::destroy(bots[0]->gameObject());
    world.runFrames(1);
    EXPECT_TRUE(layer->shownIndicators().empty());
}

// The layer reads the bots from their own list instead of walking the world: the list must name the bots
// a walk would find, in the same order, as bots are hidden, shown again and sunk.
TEST_F(Indicators, TheBotListIsTheBotsOfTheWorldInWorldOrder) {
    startBattle();
    const auto walked = [this] { return world.engine().findObjectsOfType<BotHealth>(); };
    // Two copies make sure of at least three bots, enough for the order to matter when one is
    // hidden or removed.
    for (int i = 0; i < 2; ++i) bs::instantiate(bots[0]->gameObject());
    world.runFrames(1);
    bots = walked();
    ASSERT_GE(bots.size(), 3u);
    EXPECT_EQ(BotHealth::enabledBots(), walked());
    bots[0]->gameObject().setActive(false);
    EXPECT_EQ(BotHealth::enabledBots(), walked());
    bots[0]->gameObject().setActive(true);
    // Compared with the list taken before hiding: the bot must return to its first place, not to
    // the end.
    EXPECT_EQ(BotHealth::enabledBots(), bots);
    bs::destroy(bots[1]->gameObject());
    world.runFrames(1);
    EXPECT_EQ(BotHealth::enabledBots(), walked());
    EXPECT_EQ(BotHealth::enabledBots().size(), bots.size() - 1);
}

TEST(IndicatorPlacement, PointsThatCannotBePlacedGiveNoBadge) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // One bad value at a time: a NaN across, an infinite height, a NaN depth, and a screen without
    // size.
    struct Case {
        bs::Vec3 viewport;
        bs::Vec2 screen;
    } cases[] = {
        {{nan, 0.5f, 10.f}, {kWidth, kHeight}},
        {{2.f, inf, 10.f}, {kWidth, kHeight}},
        {{2.f, 0.5f, nan}, {kWidth, kHeight}},
        {{2.f, 0.5f, 10.f}, {0.f, 0.f}},
    };
    for (const Case& c : cases) {
        bs::Vec2 at{-1.f}, dir{-1.f};
        EXPECT_FALSE(OffscreenIndicators::placeOnEdge(c.viewport, c.screen, 40.f, at, dir));
    }
    // The exact centre behind the camera still gets a badge, at the bottom.
    bs::Vec2 at, dir;
    // A point at the exact centre has no sideways or vertical offset to take a direction from, so
    // the bottom edge is the fixed answer: y equals the margin of 40 and the direction is straight
    // down.
    ASSERT_TRUE(OffscreenIndicators::placeOnEdge({0.5f, 0.5f, -5.f}, {kWidth, kHeight}, 40.f, at, dir));
    EXPECT_NEAR(at.y, 40.f, 1e-3f);
    EXPECT_FLOAT_EQ(dir.y, -1.f);
}

}  // namespace
