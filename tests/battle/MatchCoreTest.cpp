/*
 * Checks the small pieces that the battle code shares through statics: the match state with its
 * event and time scale, the object tags, the cached player and camera, an object that outlives
 * scene loads, and the random sign. Statics survive from one test to the next, so the two fixtures
 * put them back to a known start before each test. The state tests listen to the event through a
 * recorder and compare what it heard with the states and the clock.
 */
#include <gtest/gtest.h>

#include <map>

#include "app/GameTypes.h"
#include "battle/DontDestroy.h"
#include "battle/FindCamera.h"
#include "battle/FindPlayer.h"
#include "battle/MyMathematics.h"
#include "battle/StateGame.h"
#include "battle/TypeObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "support/TestWorld.h"

namespace {

using Stats = StateGame::Stats;
using Types = TypeObject::Types;

// Keeps the states in the order they were raised, so a test can tell a missing event from a
// doubled one.
struct StateListener {
    std::vector<Stats> heard;
    void on(Stats s) { heard.push_back(s); }
};

class MatchState : public ::testing::Test {
protected:
    MatchState() {
        StateGame::OnStartLevel();
        StateGame::OnNewState.subscribe(&listener, &StateListener::on);
    }
    // The event is static and outlives the fixture. Without this it would go on calling a listener
    // that has been destroyed.
    ~MatchState() override { StateGame::OnNewState.unsubscribe(&listener, &StateListener::on); }
    bs::test::TestWorld world;
    StateListener listener;
};

struct ChangeCase {
    const char* name;
    Stats from;
    float scaleBefore;
    Stats to;
    float scaleAfter;
};

TEST_F(MatchState, ChangeStateSetsStatesTimeScaleAndRaisesEvenWhenUnchanged) {
    // Pause sets the time scale to 0 and Game sets it to 1, while Win and Lose leave it as it was:
    // a match won at half speed stays at 0.5.
    const ChangeCase cases[] = {
        {"GameToPause", Stats::Game, 1, Stats::Pause, 0},
        {"PauseToPause", Stats::Pause, 0, Stats::Pause, 0},
        {"PauseToGame", Stats::Pause, 0, Stats::Game, 1},
        {"GameToWinKeepsScale", Stats::Game, 1, Stats::Win, 1},
        {"PausedToLoseKeepsZero", Stats::Pause, 0, Stats::Lose, 0},
        {"HalfSpeedToWinKeepsHalf", Stats::Game, 0.5f, Stats::Win, 0.5f},
        {"WinToGame", Stats::Win, 1, Stats::Game, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The start is written straight into the statics, since going through ChangeState would
        // raise an event and alter the clock before the step under test.
        StateGame::CurrentState = c.from;
        bs::Time::setTimeScale(c.scaleBefore);
        listener.heard.clear();
        StateGame::ChangeState(c.to);
        EXPECT_EQ(StateGame::PrevState, c.from);
        EXPECT_EQ(StateGame::CurrentState, c.to);
        EXPECT_FLOAT_EQ(bs::Time::timeScale(), c.scaleAfter);
        // Exactly one event is expected, even for Pause to Pause, so listeners must cope with
        // hearing the state they already know.
        EXPECT_EQ(listener.heard, std::vector<Stats>{c.to});
    }
}

TEST_F(MatchState, OnViewBannerPausesOnlyARunningMatch) {
    for (Stats s : {Stats::Pause, Stats::Win, Stats::Lose}) {
        StateGame::CurrentState = s;
        // PrevState is made different from the current state, so a needless ChangeState would show
        // here even if it set the same state again.
        StateGame::PrevState = Stats::Game;
        listener.heard.clear();
        StateGame::OnViewBanner();
        EXPECT_EQ(StateGame::CurrentState, s);
        EXPECT_EQ(StateGame::PrevState, Stats::Game);
        EXPECT_TRUE(listener.heard.empty());
    }
    StateGame::CurrentState = Stats::Game;
    StateGame::OnViewBanner();
    EXPECT_EQ(StateGame::CurrentState, Stats::Pause);
    EXPECT_FLOAT_EQ(bs::Time::timeScale(), 0.f);
}

TEST_F(MatchState, OnStartLevelResetsWithoutEventOrTimeScale) {
    StateGame::ChangeState(Stats::Lose);
    // A scale that neither Game nor Pause would set, so any write to the clock by OnStartLevel
    // would be noticed.
    bs::Time::setTimeScale(0.25f);
    listener.heard.clear();
    StateGame::OnStartLevel();
    EXPECT_EQ(StateGame::CurrentState, Stats::Game);
    EXPECT_EQ(StateGame::PrevState, Stats::Game);
    EXPECT_TRUE(listener.heard.empty());
    EXPECT_FLOAT_EQ(bs::Time::timeScale(), 0.25f);
}

class ObjectKinds : public ::testing::Test {
protected:
    ObjectKinds() {
        bs::registerGameTypes();
        // The cached references may still come from an earlier test's world, so each test starts
        // with both empty.
        FindPlayer::player.reset();
        FindCamera::camera.reset();
    }
    bs::test::TestWorld world;
};

TEST_F(ObjectKinds, IsNeedTypeAndGetType) {
    bs::GameObject& untagged = world.create("plain");
    bs::GameObject& bot = world.create("bot");
    bot.addComponent<TypeObject>().Type = Types::Bot;
    bs::GameObject& unset = world.create("unset");
    unset.addComponent<TypeObject>();
    // An object without the component matches no kind, not even Null, although GetType reports
    // Null for it. A component whose Type was never set counts as Player, which is why later tests
    // add one without setting it.
    struct Case {
        bs::GameObject* object;
        Types asked;
        bool expected;
    } cases[] = {
        {&untagged, Types::Null, false}, {&untagged, Types::Player, false}, {&bot, Types::Bot, true},
        {&bot, Types::Player, false},    {&unset, Types::Player, true},     {&unset, Types::Null, false},
    };
    for (const auto& c : cases) EXPECT_EQ(TypeObject::IsNeedType(*c.object, c.asked), c.expected);
    EXPECT_EQ(TypeObject::GetType(untagged), Types::Null);
    EXPECT_EQ(TypeObject::GetType(bot), Types::Bot);
    EXPECT_EQ(TypeObject::GetType(unset), Types::Player);
}

TEST_F(ObjectKinds, FindPlayerCachesAndSearchesAgainWhenTheShipIsGone) {
    EXPECT_EQ(FindPlayer::Find(), nullptr);
    EXPECT_FALSE(FindPlayer::player);
    bs::GameObject& bot = world.create("bot");
    bot.addComponent<TypeObject>().Type = Types::Bot;
    bs::GameObject& inactive = world.create("inactive ship");
    inactive.addComponent<TypeObject>();
    inactive.setActive(false);
    // Neither object will do: the bot has the wrong kind, and the other is of the right kind but
    // inactive.
    EXPECT_EQ(FindPlayer::Find(), nullptr);
    bs::GameObject& first = world.create("first ship");
    first.addComponent<TypeObject>();
    bs::GameObject& second = world.create("second ship");
    second.addComponent<TypeObject>();
    EXPECT_EQ(FindPlayer::Find(), &first.transform());
    // A cached ship is kept while it exists, even if another one is created before it.
    EXPECT_EQ(FindPlayer::Find(), &first.transform());
    bs::destroy(first);
    // No frame runs after the destruction, so the cached reference must read as empty at once and
    // lead to a new search.
    EXPECT_EQ(FindPlayer::Find(), &second.transform());
}

TEST_F(ObjectKinds, FindPlayerAfterASceneChangeFindsTheNewShip) {
    bs::GameObject& old = world.create("old ship");
    old.addComponent<TypeObject>();
    ASSERT_EQ(FindPlayer::Find(), &old.transform());
    // The battle scene spawns the player's ship; the cached one belonged to the scene before.
    ASSERT_TRUE(world.loadScene("Game"));
    // The load has removed the old ship, so from here on it is told apart by name only and its
    // reference is not touched.
    bs::Transform* found = FindPlayer::Find();
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(TypeObject::IsNeedType(found->gameObject(), Types::Player));
    EXPECT_NE(found->gameObject().name(), "old ship");
}

TEST_F(ObjectKinds, FindCameraCachesTheCameraComponent) {
    EXPECT_EQ(FindCamera::Find(), nullptr);
    bs::GameObject& cam = world.create("camera");
    cam.addComponent<TypeObject>().Type = Types::Camera;
    bs::Camera& c = cam.addComponent<bs::Camera>();
    // The earlier search came back empty, and that result must not stick: a camera added later is
    // still found.
    EXPECT_EQ(FindCamera::Find(), &c);
    bs::destroy(cam);
    EXPECT_EQ(FindCamera::Find(), nullptr);
}

TEST_F(ObjectKinds, DontDestroyKeepsItsObjectAcrossSceneLoads) {
    bs::GameObject& keep = world.create("keeper");
    keep.addComponent<DontDestroy>();
    // The plain object is the control. It has to vanish, or the keeper's survival would prove
    // nothing.
    world.create("scenery");
    ASSERT_TRUE(world.loadScene("Game"));
    EXPECT_NE(world.find("keeper"), nullptr);
    EXPECT_EQ(world.find("scenery"), nullptr);
}

TEST(RandomSing, GivesPlusOrMinusOneEvenly) {
    // The fixed seed makes the run repeatable. The tolerance of 0.02 allows 9600 to 10400 hits for
    // each sign out of 20000.
    bs::Random::initState(3);
    std::map<int, int> counts;
    for (int i = 0; i < 20000; ++i) ++counts[MyMathematics::RandomSing()];
    // This comes before the lookups because the map's operator[] would itself add a missing key.
    ASSERT_EQ(counts.size(), 2u);
    EXPECT_NEAR(counts[1] / 20000.0, 0.5, 0.02);
    EXPECT_NEAR(counts[-1] / 20000.0, 0.5, 0.02);
}

}  // namespace
