/*
 * Checks how the interface and the sound adapt to their surroundings: elements shifted on notched
 * screens, one layout panel picked by aspect ratio, and the volume cut while an ad is up. The
 * first two mostly use small objects built in a bare world, with the screen size set beforehand
 * because the components read it as they start. The ad test runs the whole game with the scripted
 * plugin instead.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "ScreensWorld.h"
#include "app/GameTypes.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"
#include "screens/AspectRatioVariations.h"
#include "screens/FixIphoneX.h"
#include "screens/ForcePauseIOS.h"
#include "support/TestWorld.h"

namespace {

class Adaptation : public ::testing::Test {
protected:
    // Called while the world member is being constructed, so the game's types are registered
    // before the world exists.
    static bs::test::TestWorld::Options options() {
        bs::registerGameTypes();
        return {};
    }
    Adaptation() : world(options()) {}
    // The screen size outlives the world, so the usual one is put back for the tests that follow.
    ~Adaptation() override { bs::Screen::setSize(1280, 720); }

    bs::test::TestWorld world;
    bs::test::LogCapture log;
};

struct NotchCase {
    const char* what;
    int width, height;
    bool compression, offset;
    FixIphoneX::Orientation side;
    bs::Vec2 min, max;  // the element's corner offsets afterwards (they start at (-50,-20) and (50,20))
};

void PrintTo(const NotchCase& c, std::ostream* os) { *os << c.what; }

class Notch : public Adaptation, public ::testing::WithParamInterface<NotchCase> {};

TEST_P(Notch, MovesTheElementOnlyOnTheThreeNotchedScreens) {
    const NotchCase& c = GetParam();
    bs::Screen::setSize(c.width, c.height);
    // The object is held until finishConstruction, so the fix starts with its rectangle and all
    // its settings in place. Settings changed after that call would come too late for the corners
    // read below.
    bs::GameObject& go = world.engine().createHeldGameObject("Bar");
    go.addComponent<bs::RectTransform>().sizeDelta = {100.f, 40.f};
    auto& fix = go.addComponent<FixIphoneX>();
    fix.typeFix.compression.isActive = c.compression;
    fix.typeFix.offset.isActive = c.offset;
    fix.typeFix.offset.orientation = c.side;
    world.engine().finishConstruction(go);
    const auto* rt = go.getComponent<bs::RectTransform>();
    EXPECT_EQ(rt->offsetMin(), c.min);
    EXPECT_EQ(rt->offsetMax(), c.max);
}

using O = FixIphoneX::Orientation;
// The shift is 60. Offset left takes both corners from x -50 and 50 to -110 and -10, and offset
// right to 10 and 110. Compression leaves the lower corner alone and raises the upper one from 20
// to 80. The last case turns both fixes on, to show that an unlisted size changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, Notch,
    ::testing::Values(NotchCase{"1125x2436 offset left", 1125, 2436, false, true, O::Left, {-110, -20}, {-10, 20}},
                      NotchCase{"828x1792 offset right", 828, 1792, false, true, O::Right, {10, -20}, {110, 20}},
                      NotchCase{"1242x2688 compression", 1242, 2688, true, false, O::Left, {-50, -20}, {50, 80}},
                      NotchCase{"1080x2340 is not one of them", 1080, 2340, true, true, O::Left, {-50, -20}, {50, 20}}),
    [](const auto& info) { return std::to_string(info.index); });

TEST_F(Adaptation, AnElementWithoutARectangleOnANotchedScreenSaysSoInRussian) {
    bs::Screen::setSize(1125, 2436);
    // This object is not held, so the component starts at once and logs its complaint, which has
    // to name the object.
    world.create("Plain").addComponent<FixIphoneX>();
    EXPECT_TRUE(log.contains("У объекта Plain нет RectTransform"));
}

struct AspectCase {
    const char* what;
    int width, height;
    std::vector<float> ratios;
    int shown;  // -1: every panel as it was
};

void PrintTo(const AspectCase& c, std::ostream* os) { *os << c.what; }

class Aspect : public Adaptation, public ::testing::WithParamInterface<AspectCase> {};

TEST_P(Aspect, ShowsThePanelOfTheNearestRatioOnItsFirstFrame) {
    const AspectCase& c = GetParam();
    bs::Screen::setSize(c.width, c.height);
    bs::GameObject& root = world.engine().createHeldGameObject("Layouts");
    auto& variations = root.addComponent<AspectRatioVariations>();
    std::vector<bs::GameObject*> panels;
    for (std::size_t i = 0; i < c.ratios.size(); ++i) {
        // The panels are held as children of the root, and the root is finished only when every
        // config is in the list.
        panels.push_back(&world.engine().createHeldGameObject("Panel" + std::to_string(i), &root.transform()));
        variations.Configs.push_back({bs::Ref<bs::GameObject>(panels.back()), c.ratios[i]});
    }
    world.engine().finishConstruction(root);
    // The choice falls on the first frame, so a single step has to be enough.
    world.step();
    for (std::size_t i = 0; i < panels.size(); ++i)
        EXPECT_EQ(panels[i]->activeSelf(), c.shown < 0 || static_cast<int>(i) == c.shown) << "panel " << i;
}

// The ratio is width over height. 1080 / 2340 is 0.4615 and 1280 / 720 is 1.7778, each matching
// its second entry. 1000 / 1000 is 1, which is 0.5 away from both 0.5 and 1.5, so the earlier
// entry wins.
INSTANTIATE_TEST_SUITE_P(
    Cases, Aspect,
    ::testing::Values(AspectCase{"tall phone", 1080, 2340, {0.5625f, 0.4615f}, 1},
                      AspectCase{"landscape", 1280, 720, {0.5625f, 1.7778f, 2.1667f}, 1},
                      AspectCase{"a tie goes to the earlier", 1000, 1000, {0.5f, 1.5f}, 0},
                      AspectCase{"no configs", 1280, 720, {}, -1}),
    [](const auto& info) { return std::to_string(info.index); });

TEST_F(Adaptation, TheLayoutListsOfContentMakeOneConfigPerPanel) {
    bs::Screen::setSize(1024, 768);
    ASSERT_TRUE(world.loadScene("Menu"));
    world.step();
    const auto* v = world.engine().findObjectOfType<AspectRatioVariations>();
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->Configs.size(), 2u);
    EXPECT_EQ(v->Configs[1].panel->name(), "Compact");
    EXPECT_TRUE(world.find("Canvas/Titles/Compact"));
    // A hidden object is not found by its path, so an empty result means that the panel is
    // switched off.
    EXPECT_FALSE(world.find("Canvas/Titles/Wide"));
}

// Sound is muted while any full-screen ad is up, and comes back at full volume.
class AdMute : public screens_test::ScreensTest {};

TEST_F(AdMute, AnyAdOnScreenSilencesTheGameAndItsCloseRestoresFullVolume) {
    start();
    ASSERT_TRUE(ForcePauseIOS::Instance) << "the start-up scene makes it";
    for (bs::DesktopAdKind kind : {bs::DesktopAdKind::Interstitial, bs::DesktopAdKind::RewardedVideo}) {
        // Starts below full on purpose: the volume afterwards must be 1, not the 0.4 that was in
        // force before the ad.
        bs::AudioListener::setVolume(0.4f);
        ASSERT_TRUE(world->runUntil([&] { return kind == bs::DesktopAdKind::Interstitial ? plugin().ads().isInterstitialReady()
                                                                                         : plugin().ads().isRewardedVideoReady(); },
                                    5.f));
        if (kind == bs::DesktopAdKind::Interstitial) QuorEvents::Ad::Interstitial::Show();
        else QuorEvents::Ad::RewardedVideo::Show();
        world->runFrames(2);
        ASSERT_TRUE(adShowing(kind));
        EXPECT_FLOAT_EQ(bs::AudioListener::volume(), 0.f);
        // The script's ads close by themselves after two or three seconds, well inside this limit.
        ASSERT_TRUE(world->runUntil([&] { return !adShowing(kind); }, 10.f));
        world->runFrames(2);
        EXPECT_FLOAT_EQ(bs::AudioListener::volume(), 1.f);
    }
    // One instance across scene loads.
    bs::Ref<ForcePauseIOS> first = ForcePauseIOS::Instance;
    playBattle();
    EXPECT_EQ(ForcePauseIOS::Instance.get(), first.get());
    EXPECT_EQ(world->engine().findObjectsOfType<ForcePauseIOS>().size(), 1u);
}

}  // namespace
