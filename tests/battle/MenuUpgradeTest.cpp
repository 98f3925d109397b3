/*
 * Checks the upgrade shop on a small menu built by hand: what it shows for a level, what a
 * purchase changes, and when the ship on show is exchanged. A test saves a score and a level,
 * calls openMenu and then presses the button. The press goes through the UI to OnUpgrade, and the
 * effects are read from the saved values, the labels, the announced scores and the ship
 * references. Several tests pass their own tuning to openMenu to reach edge cases.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "WorldTestSupport.h"
#include "battle/MenuUIScore.h"
#include "battle/MenuUpgrade.h"
#include "battle/ParametrsPlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"
#include "services/PrefsHelper.h"

namespace {

using bs::Vec3;

class MenuUpgradeTest : public ::testing::Test {
protected:
    MenuUpgradeTest() {
        worldtest::resetBattle();
        MenuUpgrade::OnNewScore.subscribe(&announced, &worldtest::Heard<int>::on);
        // Three models exist, numbered 0 to 2. The test of levels beyond the last model depends on
        // this count.
        for (int m = 0; m < 3; ++m) {
            models.emplace_back(&worldtest::buildTemplate(
                "Model" + std::to_string(m),
                [](bs::GameObject& go) { go.addComponent<TypeObject>().Type = TypeObject::Types::Player; }));
        }
    }
    ~MenuUpgradeTest() override {
        // OnNewScore is static, so the recorder must be taken off before it is destroyed with the
        // fixture.
        MenuUpgrade::OnNewScore.unsubscribe(&announced, &worldtest::Heard<int>::on);
    }

    bs::Text& label(const std::string& name) {
        bs::GameObject& go = world.create(name);
        go.addComponent<bs::RectTransform>();
        return go.addComponent<bs::Text>();
    }

    // The menu as the player meets it: the ship on show, the shop with its texts and button, the score label.
    void openMenu(std::shared_ptr<ParametrsPlayer> params = nullptr) {
        // Without an argument the shop runs on the tuning asset, and the figures in the table
        // below belong to that asset. Tests that need other figures pass their own object.
        if (!params) params = bs::AssetDatabase::instance().get<ParametrsPlayer>("ParametrsPlayer");
        // This is the ship the shop takes as transformCurrentPlayer, and the one that sails away
        // when a new model arrives.
        shown = &world.create("ShownShip");
        shown->addComponent<TypeObject>().Type = TypeObject::Types::Player;
        bs::GameObject& canvas = world.create("Canvas");
        canvas.addComponent<bs::RectTransform>();
        canvas.addComponent<bs::Canvas>();
        price = &label("Price"), hp = &label("HP"), dps = &label("DPS"), ms = &label("MS"),
        score = &label("Score");
        shop = worldtest::build("Shop", [&](bs::GameObject& go) {
                   auto& s = go.addComponent<MenuUpgrade>();
                   s.parametrsPlayer = params;
                   s.templates = models;
                   s.textPrice = price;
                   s.textHP = hp;
                   s.textDPS = dps;
                   s.textMS = ms;
               }).getComponent<MenuUpgrade>();
        worldtest::build("ScoreLabel",
                         [&](bs::GameObject& go) { go.addComponent<MenuUIScore>().textScore = score; });
        worldtest::build(
            "Upgrade",
            [&](bs::GameObject& go) {
                go.addComponent<bs::RectTransform>().sizeDelta = bs::Vec2(200.f, 80.f);
                go.addComponent<bs::Image>();
                auto& b = go.addComponent<bs::Button>();
                b.onClickCalls.targets = {bs::Ref<bs::GameObject>(&shop->gameObject())};
                // The click is bound by the method's name as text, so renaming OnUpgrade breaks
                // the button without a compile error.
                b.onClickCalls.methods = {"OnUpgrade"};
            },
            &canvas.transform());
        world.step();
    }
    // A failed ASSERT leaves only this helper, not the test that called it, so the later checks
    // still run.
    void press() { ASSERT_TRUE(bs::Ui::press("Canvas/Upgrade")); }
    // The order is price, damage, health, speed, which differs from the order of the labels. The
    // expected lists must keep to it.
    std::vector<std::string> texts() const { return {price->text, dps->text, hp->text, ms->text}; }

    bs::test::TestWorld world;
    worldtest::Heard<int> announced;
    std::vector<bs::Ref<bs::GameObject>> models;
    bs::GameObject* shown = nullptr;
    MenuUpgrade* shop = nullptr;
    // These stay null until openMenu has run, so press() and texts() only make sense after it.
    bs::Text *price = nullptr, *hp = nullptr, *dps = nullptr, *ms = nullptr, *score = nullptr;
};

TEST_F(MenuUpgradeTest, TheShopShowsPriceAndWhatTheLevelGives) {
    // The price is 100 plus 150 for each level, and the other values grow by a fifth of their
    // start for each level: level 3 gives 550, 16, 160 and 16. The model is (level + 1) / 5 in
    // whole numbers, so level 3 gives 0, level 4 gives 1 and level 40 gives 8.
    struct Case {
        int level;
        std::vector<std::string> texts;  // price, damage, health, speed
        int model;
    } cases[] = {
        {0, {"100", "10", "100", "10"}, 0},  {1, {"250", "12", "120", "12"}, 0},
        {3, {"550", "16", "160", "16"}, 0},  {4, {"700", "18", "180", "18"}, 1},
        {9, {"1450", "28", "280", "28"}, 2}, {40, {"6100", "90", "900", "90"}, 8},
        // Stored levels outside 0 to 9999 read as the nearest end.
        {-10, {"100", "10", "100", "10"}, 0}, {2147483647, {"1499950", "20008", "200080", "20008"}, 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        PrefsHelper::SetInt("LevelPlayer", c.level);
        openMenu();
        EXPECT_EQ(texts(), c.texts);
        // Reading an out-of-range level also stores the corrected one, so for -10 both sides are
        // 0.
        EXPECT_EQ(shop->currentLevel, PrefsHelper::GetInt("LevelPlayer", -1));
        // The number is not held to the three existing models: it can reach 2000 here, and only
        // the exchange of ships has to cope with that.
        EXPECT_EQ(shop->currentModel, c.model);
        // The next case opens a new menu in the same world. The old shop, ship, canvas and score
        // label must go first, or searches could meet them; the button goes with the canvas as its
        // child.
        for (auto* go : {&shop->gameObject(), shown}) bs::destroy(*go);
        bs::destroy(*world.find("Canvas"));
        bs::destroy(*world.find("ScoreLabel"));
        world.step();
    }
}

TEST_F(MenuUpgradeTest, TooLittleScoreBuysNothingButTheCoinStillSounds) {
    worldtest::SoundProbe sound;
    // One point less than the first price of 100.
    PrefsHelper::SetInt("GlobalScore", 99);
    openMenu();
    EXPECT_EQ(score->text, "99");
    press();
    EXPECT_EQ(sound.played("coin"), 1);
    EXPECT_EQ(PrefsHelper::GetInt("GlobalScore", 0), 99);
    EXPECT_EQ(PrefsHelper::GetInt("LevelPlayer", 0), 0);
    EXPECT_TRUE(announced.calls.empty());
    EXPECT_EQ(score->text, "99");
    EXPECT_EQ(texts(), (std::vector<std::string>{"100", "10", "100", "10"}));
}

TEST_F(MenuUpgradeTest, BuyingSpendsThePriceRaisesTheLevelAndEachPurchaseUsesTheNewPrice) {
    worldtest::SoundProbe sound;
    PrefsHelper::SetInt("GlobalScore", 400);
    openMenu();
    press();
    EXPECT_EQ(PrefsHelper::GetInt("GlobalScore", 0), 300);
    EXPECT_EQ(PrefsHelper::GetInt("LevelPlayer", 0), 1);
    EXPECT_EQ(texts(), (std::vector<std::string>{"250", "12", "120", "12"}));
    EXPECT_EQ(score->text, "300");
    // Of these two presses only the first buys. The score falls from 300 to 50 and the price rises
    // to 400, so the second press finds too little, yet it still plays the coin.
    press();
    press();
    EXPECT_EQ(PrefsHelper::GetInt("GlobalScore", 0), 50);
    EXPECT_EQ(PrefsHelper::GetInt("LevelPlayer", 0), 2);
    // Only purchases announce a score: two entries for three presses.
    EXPECT_EQ(announced.calls, (std::vector<std::tuple<int>>{{300}, {50}}));
    EXPECT_EQ(score->text, "50");
    EXPECT_EQ(price->text, "400");
    EXPECT_EQ(sound.played("coin"), 3);
    // The exact score is enough; nothing is left.
    PrefsHelper::SetInt("GlobalScore", 400);
    // The score was changed behind the shop's back, so the press must read the saved value afresh
    // rather than a remembered 50.
    press();
    EXPECT_EQ(PrefsHelper::GetInt("GlobalScore", 0), 0);
    EXPECT_EQ(announced.calls.back(), std::tuple<int>(0));
    EXPECT_EQ(PrefsHelper::GetInt("LevelPlayer", 0), 3);
}

TEST_F(MenuUpgradeTest, TheFourthUpgradeBringsTheNextModelInWhileTheOldOneSailsAway) {
    PrefsHelper::SetInt("GlobalScore", 1000);
    PrefsHelper::SetInt("LevelPlayer", 3);
    openMenu();
    ASSERT_EQ(shop->transformCurrentPlayer.get(), shown);
    EXPECT_EQ(price->text, "550");
    press();
    EXPECT_EQ(PrefsHelper::GetInt("GlobalScore", 0), 450);
    EXPECT_EQ(shop->currentModel, 1);
    bs::GameObject* arrived = shop->transformNewPlayer.get();
    ASSERT_NE(arrived, nullptr);
    EXPECT_EQ(arrived->name(), "Model1(Clone)");
    // Real time: the exchange goes on while the game clock stands still.
    bs::Time::setTimeScale(0.f);
    // Half way through: the old ship goes from 0 to 50 and the new one from -50 to 0 in about half
    // a second, so a quarter of a second puts them near 25 and -25.
    world.runSeconds(0.25f);
    EXPECT_NEAR(shown->transform().position().z, 25.f, 2.f);
    EXPECT_NEAR(arrived->transform().position().z, -25.f, 2.f);
    world.runSeconds(0.35f);
    EXPECT_EQ(shown->transform().position(), Vec3(0.f, 0.f, 50.f));
    EXPECT_EQ(arrived->transform().position(), Vec3(0.f));
    // Both ships have arrived, but the reference changes hands only later. Code that reads
    // transformCurrentPlayer in this gap still gets the old ship.
    EXPECT_EQ(shop->transformCurrentPlayer.get(), shown);
    world.runSeconds(1.f);
    EXPECT_EQ(shop->transformCurrentPlayer.get(), arrived);
    bs::Time::setTimeScale(1.f);
    // Four more levels to the next model: none of these starts an exchange.
    for (int i = 0; i < 3; ++i) press();
    EXPECT_EQ(shop->transformNewPlayer.get(), arrived);
}

TEST_F(MenuUpgradeTest, LevelsBeyondTheLastModelKeepIt) {
    PrefsHelper::SetInt("GlobalScore", 100000);
    // Level 13 gives model 14 / 5 = 2, the last one. Level 14 would ask for model 3, which does
    // not exist, so the purchase goes through without an exchange.
    PrefsHelper::SetInt("LevelPlayer", 13);
    openMenu();
    EXPECT_EQ(shop->currentModel, 2);
    press();
    EXPECT_EQ(PrefsHelper::GetInt("LevelPlayer", 0), 14);
    EXPECT_FALSE(shop->transformNewPlayer);
    world.runSeconds(2.f);
    EXPECT_EQ(shown->transform().position(), Vec3(0.f));
}

TEST_F(MenuUpgradeTest, TheTopLevelSellsNothingAndHugePricesSaturate) {
    // More than the 1499950 asked at level 9999, so it is the level limit and not a lack of score
    // that refuses the sale.
    PrefsHelper::SetInt("GlobalScore", 2000000);
    PrefsHelper::SetInt("LevelPlayer", 9999);
    openMenu();
    press();
    EXPECT_EQ(PrefsHelper::GetInt("LevelPlayer", 0), 9999);
    EXPECT_EQ(PrefsHelper::GetInt("GlobalScore", 0), 2000000);
    EXPECT_TRUE(announced.calls.empty());

    auto params = std::make_shared<ParametrsPlayer>();
    params->PriceNextUpgrade = 2147483647;
    params->StartHealth = 2147483647;
    // Twice the largest int is far out of range, so the price must stop at the limit; a wrapped
    // sum could turn negative and make the upgrade free.
    EXPECT_EQ(MenuUpgrade::PriceAt(*params, 2), 2147483647);
    EXPECT_EQ(MenuUpgrade::HealthAt(*params, 9999), 2147483647);
    // The smallest int is written as a subtraction because the literal 2147483648 does not fit in
    // an int.
    params->PriceFirstUpgrade = -2147483647 - 1;
    params->PriceNextUpgrade = -1;
    EXPECT_EQ(MenuUpgrade::PriceAt(*params, 5), -2147483647 - 1);
}

TEST_F(MenuUpgradeTest, TheShownSpeedCutsTheBonusToAWholeNumber) {
    auto params = std::make_shared<ParametrsPlayer>();
    params->StartSpeed = 10;
    // 15 percent of 10 is 1.5, and the half is dropped before it is added: 10 + 1 = 11. Health
    // starts from 100, so nothing is lost there and it shows 115.
    params->PercentUpgrade = 15;
    PrefsHelper::SetInt("LevelPlayer", 1);
    openMenu(params);
    EXPECT_EQ(ms->text, "11");
    EXPECT_FLOAT_EQ(MenuUpgrade::ShownSpeedAt(*params, 1), 11.f);
    EXPECT_EQ(dps->text, "11");
    EXPECT_EQ(hp->text, "115");
}

TEST_F(MenuUpgradeTest, AModelIntervalOfZeroIsReportedInsteadOfDividingByIt) {
    // Capturing starts before the menu opens, because the report is expected from opening it and
    // not from the purchase.
    bs::test::LogCapture log;
    auto params = std::make_shared<ParametrsPlayer>();
    params->IntervalNewModel = 0;
    PrefsHelper::SetInt("GlobalScore", 600);
    PrefsHelper::SetInt("LevelPlayer", 3);
    openMenu(params);
    EXPECT_TRUE(log.contains("IntervalNewModel must be greater than 0"));
    // The purchase itself goes through; only the model stays.
    press();
    EXPECT_EQ(PrefsHelper::GetInt("LevelPlayer", 0), 4);
    EXPECT_EQ(PrefsHelper::GetInt("GlobalScore", 0), 50);
    // With the usual interval, level 4 would bring model 1. Without a usable interval the model
    // stays at 0.
    EXPECT_EQ(shop->currentModel, 0);
    EXPECT_FALSE(shop->transformNewPlayer);
}

}  // namespace
