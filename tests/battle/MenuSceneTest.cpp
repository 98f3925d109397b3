/*
 * Plays one purchase in the real Menu scene from start to end. The score and level are saved
 * before the scene loads, the button is pressed through the UI, and the results are read from the
 * saved values, the texts on screen and the shop's two ship references.
 */
#include <gtest/gtest.h>

#include "WorldTestSupport.h"
#include "battle/MenuUpgrade.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"
#include "services/PrefsHelper.h"

namespace {

class MenuSceneTest : public ::testing::Test {
protected:
    MenuSceneTest() { worldtest::resetBattle(); }
    // The path must lead to an object with a Text; nothing is checked before the pointers are
    // followed.
    std::string text(const char* path) { return world.find(path)->getComponent<bs::Text>()->text; }
    bs::test::TestWorld world;
    bs::test::LogCapture log;
};

TEST_F(MenuSceneTest, TheShopSellsTheFourthUpgradeAndSwapsTheShipOnShow) {
    PrefsHelper::SetInt("GlobalScore", 700);
    PrefsHelper::SetInt("LevelPlayer", 3);
    ASSERT_TRUE(world.loadScene("Menu"));
    world.runFrames(2);
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
    MenuUpgrade* shop = world.engine().findObjectOfType<MenuUpgrade>();
    bs::GameObject* oldShip = shop->transformCurrentPlayer.get();
    ASSERT_NE(oldShip, nullptr);
    EXPECT_EQ(oldShip->name(), "PlayerShip0(Clone)");
    EXPECT_EQ(text("Canvas/GlobalScore"), "700");
    EXPECT_EQ(text("Canvas/UpgradePanel/UpgradeButton/Price"), "550");
    EXPECT_EQ(text("Canvas/UpgradePanel/HP"), "160");
    EXPECT_EQ(text("Canvas/UpgradePanel/DPS"), "16");
    EXPECT_EQ(text("Canvas/UpgradePanel/MS"), "16");

    ASSERT_TRUE(bs::Ui::press("Canvas/UpgradePanel/UpgradeButton"));
    // 700 less the price of 550 leaves 150, and the level goes from 3 to 4, the first with the
    // second ship model.
    EXPECT_EQ(PrefsHelper::GetInt("GlobalScore", 0), 150);
    EXPECT_EQ(PrefsHelper::GetInt("LevelPlayer", 0), 4);
    EXPECT_EQ(text("Canvas/GlobalScore"), "150");
    EXPECT_EQ(text("Canvas/UpgradePanel/UpgradeButton/Price"), "700");
    ASSERT_TRUE(shop->transformNewPlayer);
    EXPECT_EQ(shop->transformNewPlayer->name(), "PlayerShip1(Clone)");
    // Two seconds cover the whole exchange, including the moment when the new ship becomes the
    // current one.
    world.runSeconds(2.f);
    EXPECT_EQ(shop->transformCurrentPlayer.get(), shop->transformNewPlayer.get());
    EXPECT_NEAR(bs::math::distance(oldShip->transform().position(), bs::Vec3(0, 0, 50)), 0.f, 0.2f);
    EXPECT_NEAR(bs::math::distance(shop->transformNewPlayer->transform().position(), bs::Vec3(0.f)), 0.f,
                0.2f);

    // 150 is not enough for 700: nothing changes.
    ASSERT_TRUE(bs::Ui::press("Canvas/UpgradePanel/UpgradeButton"));
    EXPECT_EQ(PrefsHelper::GetInt("GlobalScore", 0), 150);
    EXPECT_EQ(text("Canvas/GlobalScore"), "150");
}

}  // namespace
