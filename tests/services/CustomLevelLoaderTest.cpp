/*
 * Follows a scene change through the intermediate "loading" scene: a static request names the
 * target, the loader in "loading" picks it up, waits in real time and then opens it. The request
 * and its same-scene flag are static and outlive scenes, so the fixture resets them before the
 * world is built and again at the end. Tests make a request, step once to reach "loading", look at
 * the loader there, and let secondsInLoading() run until the target shows.
 */
#include "services/CustomLevelLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "platform/core/Asset.h"
#include "platform/core/Time.h"
#include "platform/scene/AssetDatabase.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Image.h"
#include "services/LoadingProgressBar.h"
#include "services/Localizator.h"
#include "services/UserSettings.h"
#include "support/TestWorld.h"

namespace {

class CustomLevelLoaderTest : public ::testing::Test {
protected:
    // Called from the initializer of world, so the component types are registered and the statics
    // are cleared before the engine exists. The fixed step of 0.05 s makes the half-second wait 10
    // frames.
    static bs::test::TestWorld::Options options() {
        bs::registerGameTypes();
        CustomLevelLoader::ResetStatics();
        bs::test::TestWorld::Options o;
        o.frameStep = 0.05f;
        return o;
    }
    CustomLevelLoaderTest() : world(options()) {}
    ~CustomLevelLoaderTest() override {
        CustomLevelLoader::ResetStatics();
        bs::Time::setTimeScale(1.f);
    }

    static std::string active() { return bs::SceneManager::activeScene().name; }
    // An asset nothing references: only the engine's unloading of unused assets frees it.
    struct Leftover : bs::Asset {};
    // The loader registered here makes the object on the first get(), and the shared pointer
    // returned to the test is dropped at once.
    static void leaveUnusedAsset() {
        auto& db = bs::AssetDatabase::instance();
        db.registerLoader(typeid(Leftover), [](const std::string&) { return std::make_shared<Leftover>(); });
        EXPECT_TRUE(db.get<Leftover>("leftover"));
    }
    // Searches the names of the held assets and does not call get(), which would create the asset
    // again and hide that it was freed.
    static bool holdsUnusedAsset() {
        for (const auto& n : bs::AssetDatabase::instance().dataAssetNames())
            if (n.ends_with("|leftover")) return true;
        return false;
    }
    CustomLevelLoader* loader() { return world.engine().findObjectOfType<CustomLevelLoader>(); }
    // Runs until the scene leaves "loading"; returns the real seconds it took.
    float secondsInLoading() {
        float t = 0;
        while (active() == CustomLevelLoader::kLoadingSceneName && t < 5.f) {
            world.step();
            t += world.frameStep();
        }
        return t;
    }

    // Declared before world, so it already listens while the world is built and still does while
    // it is torn down.
    bs::test::LogCapture log;
    bs::test::TestWorld world;
};

TEST_F(CustomLevelLoaderTest, LeavingTheBattleFreesItsAssetsThenWaitsHalfASecondThenLoadsTheTarget) {
    ASSERT_TRUE(world.loadScene("Game"));
    world.runFrames(2);
    leaveUnusedAsset();
    ASSERT_TRUE(holdsUnusedAsset());

    CustomLevelLoader::LoadLevel("Menu");
    EXPECT_FALSE(CustomLevelLoader::isSameScene);
    world.step();
    ASSERT_EQ(active(), "loading");
    ASSERT_NE(loader(), nullptr);
    EXPECT_EQ(loader()->sceneName, "Menu");
    world.step();
    EXPECT_FALSE(holdsUnusedAsset()) << "unused assets are freed while loading shows";

    // Counting starts after the frame that freed the assets, so the full half second is still
    // ahead. The upper bound is 0.5 + 5 * 0.05 = 0.75 s.
    const float waited = secondsInLoading();
    EXPECT_EQ(active(), "Menu");
    // 0.5 s of real time, then the background load's two frames.
    EXPECT_GE(waited, 0.5f);
    EXPECT_LE(waited, 0.5f + 5 * world.frameStep());
}

TEST_F(CustomLevelLoaderTest, ReloadingTheSameSceneKeepsItsAssets) {
    ASSERT_TRUE(world.loadScene("Game"));
    world.runFrames(2);
    leaveUnusedAsset();
    CustomLevelLoader::LoadLevel("Game");
    EXPECT_TRUE(CustomLevelLoader::isSameScene);
    // Three frames are 0.15 s, well inside the wait, so "loading" still shows and the freeing
    // would have happened by now if it were going to.
    world.runFrames(3);
    ASSERT_EQ(active(), "loading");
    EXPECT_TRUE(holdsUnusedAsset());
    secondsInLoading();
    EXPECT_EQ(active(), "Game");
}

TEST_F(CustomLevelLoaderTest, RequestsByNameAndByIndexClearEachOther) {
    ASSERT_TRUE(world.loadScene("Menu"));
    struct Case {
        const char* what;
        bool byName;
        std::string name;
        int index;
        std::string expectedName;
        int expectedIndex;
        bool same;
    };
    // A request by name sets the index to -1 and one by index empties the name, so one target is
    // set at a time. No frame runs between the cases: "Menu", at index 2, stays the showing scene,
    // and for that reason the last two cases count as the same scene. The 0 in the by-name rows is
    // not used.
    const Case cases[] = {
        {"by name", true, "Game", 0, "Game", -1, false},
        {"by index after a name", false, "", 3, "", 3, false},
        {"by name after an index", true, "Menu", 0, "Menu", -1, true},
        {"the showing scene by index", false, "", 2, "", 2, true},
    };
    for (const Case& c : cases) {
        if (c.byName)
            CustomLevelLoader::LoadLevel(c.name);
        else
            CustomLevelLoader::LoadLevel(c.index);
        EXPECT_EQ(CustomLevelLoader::sceneNameToLoad, c.expectedName) << c.what;
        EXPECT_EQ(CustomLevelLoader::sceneIndexToLoad, c.expectedIndex) << c.what;
        EXPECT_EQ(CustomLevelLoader::isSameScene, c.same) << c.what;
    }
    // The last request wins: by index 2, which is "Menu".
    world.step();
    ASSERT_NE(loader(), nullptr);
    EXPECT_EQ(loader()->sceneName, "");
    EXPECT_EQ(loader()->sceneIndex, 2);
    secondsInLoading();
    EXPECT_EQ(active(), "Menu");
}

TEST_F(CustomLevelLoaderTest, ANameRequestDoesNotMatchASceneOutsideTheBuildList) {
    ASSERT_TRUE(world.loadScene("Menu"));
    // A scene outside the build list has index -1, the same value a request by name leaves in
    // sceneIndexToLoad. Comparing the indices alone would take the two for the same scene, and the
    // assets would not be freed.
    const int handle = world.engine().createScene("FromABundle", -1);
    world.engine().setActiveScene(handle);
    CustomLevelLoader::LoadLevel("Menu");
    EXPECT_FALSE(CustomLevelLoader::isSameScene);
}

TEST_F(CustomLevelLoaderTest, EnteringWithNoRequestGoesToTheStartSceneAndARequestIsKeptAfterUse) {
    ASSERT_TRUE(world.loadScene("loading"));
    ASSERT_NE(loader(), nullptr);
    EXPECT_EQ(loader()->sceneName, "Menu");
    secondsInLoading();
    EXPECT_EQ(active(), "Menu");

    CustomLevelLoader::LoadLevel("Game");
    world.step();
    secondsInLoading();
    ASSERT_EQ(active(), "Game");
    // Opening "loading" again without a request goes to the previous target.
    ASSERT_TRUE(world.loadScene("loading"));
    EXPECT_EQ(loader()->sceneName, "Game");
}

TEST_F(CustomLevelLoaderTest, APausedGameLeavesAtNormalSpeedAndTheWaitIsRealTime) {
    ASSERT_TRUE(world.loadScene("Game"));
    world.step();
    bs::Time::setTimeScale(0.f);
    CustomLevelLoader::LoadLevel("Menu");
    world.step();
    ASSERT_EQ(active(), "loading");
    // The time scale is back at 1 once "loading" shows, so the target does not start frozen.
    EXPECT_FLOAT_EQ(bs::Time::timeScale(), 1.f);
    // Paused again while the loading screen shows: the wait still ends.
    bs::Time::setTimeScale(0.f);
    secondsInLoading();
    EXPECT_EQ(active(), "Menu");
    bs::Time::setTimeScale(1.f);
}

TEST_F(CustomLevelLoaderTest, PreparationLoadsLocalizationAndRereadsTheAudioSettings) {
    Localizator::Reset();
    UserSettings::ReadPrefs();
    ASSERT_TRUE(UserSettings::IsSoundEnabled());
    // Written straight to the store, behind the back of UserSettings, which holds the values it
    // read above. The checks below pass only if entering "loading" reads the store again.
    bs::Settings::setInt("sound", 0);
    bs::Settings::setFloat("sound_vol", 0.25f);
    ASSERT_TRUE(world.loadScene("loading"));
    EXPECT_TRUE(Localizator::IsInited);
    EXPECT_FALSE(UserSettings::IsSoundEnabled());
    EXPECT_FLOAT_EQ(UserSettings::SoundVolume(), 0.25f);
}

TEST_F(CustomLevelLoaderTest, TheBarFillsAsTheLoaderGoes) {
    ASSERT_TRUE(world.loadScene("loading"));
    bs::GameObject* fillObject = world.find("Canvas/ProgressBar/Fill");
    ASSERT_NE(fillObject, nullptr);
    bs::Image* fill = fillObject->getComponent<bs::Image>();
    ASSERT_NE(fill, nullptr);
    std::vector<float> seen;
    // The image belongs to the "loading" scene, so the fill is read only while that scene is still
    // active after the step. The cap of 100 samples ends the loop if the scene never changes.
    while (active() == "loading" && seen.size() < 100) {
        world.step();
        if (active() == "loading") seen.push_back(fill->fillAmount());
    }
    // Needed before front() and back() are used. The samples have to rise without a drop from
    // below one half, during the wait, to one half or more, during the background load.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_LT(seen.front(), 0.5f);
    EXPECT_GE(seen.back(), 0.5f) << "the background load shows in the second half";
}

TEST_F(CustomLevelLoaderTest, AWaitThatIsNotANumberDoesNotHoldTheLoadingScreen) {
    ASSERT_TRUE(world.loadScene("Game"));
    CustomLevelLoader::LoadLevel("Menu");
    // The scene's own loader is replaced by one with a broken wait before its routine reaches the wait.
    world.step();
    ASSERT_NE(loader(), nullptr);
    // With the scene's loader gone, the one made below is what can open the target. It is held
    // while its wait is set, since its start-up must already see the NaN.
    world.engine().destroy(loader()->gameObject());
    CustomLevelLoader& broken = [&]() -> CustomLevelLoader& {
        bs::GameObject& held = world.engine().createHeldGameObject("BrokenLoader");
        CustomLevelLoader& l = held.addComponent<CustomLevelLoader>();
        l.loadWaitTime = std::numeric_limits<float>::quiet_NaN();
        world.engine().finishConstruction(held);
        return l;
    }();
    EXPECT_EQ(broken.sceneName, "Menu");
    // The NaN must not spread into the progress, which feeds the bar.
    EXPECT_FLOAT_EQ(broken.Progress(), 0.f);
    // Comparisons with NaN are false, so a plain test for "waited long enough" would never pass.
    // Ten frames are 0.5 s, too short for the normal wait plus the load, so the bad wait has to be
    // skipped. The reference is not used after this, since the scene change takes its object.
    world.runFrames(10);
    EXPECT_EQ(active(), "Menu");
}

}  // namespace
