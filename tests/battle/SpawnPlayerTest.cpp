/*
 * Checks which ship model the player gets for the stored upgrade level, and that the copy is
 * placed, equipped and able to move. spawner() builds a SpawnPlayer that makes the ship as it
 * wakes, so the level has to be stored beforehand. Tests then look the ship up by its kind tag
 * through ships(), or through FindPlayer, whose remembered ship they clear first.
 */
#include "battle/SpawnPlayer.h"

#include <gtest/gtest.h>

#include "ShipWorld.h"
#include "battle/FindPlayer.h"
#include "platform/scene/AssetDatabase.h"

namespace shiptest {
namespace {

class SpawnPlayerTest : public ShipWorld {
protected:
    // The content's three ship models, smallest first.
    static std::vector<bs::Ref<bs::GameObject>> models() {
        std::vector<bs::Ref<bs::GameObject>> out;
        // The order matters, as the index worked out from the level picks from this list.
        for (const char* name : {"PlayerShip0", "PlayerShip1", "PlayerShip2"})
            out.emplace_back(bs::AssetDatabase::instance().templateRoot(name));
        return out;
    }
    void spawner(std::vector<bs::Ref<bs::GameObject>> templates) {
        bs::GameObject& go = held("SpawnPlayer", {0.f, 0.f, 0.f});
        SpawnPlayer& s = go.addComponent<SpawnPlayer>();
        s.templates = std::move(templates);
        s.parametrsPlayer = playerRecord;
        // Waking the object spawns the ship, so the templates and the record must be set by now.
        finish(go);
    }
    // Returns the names of all ships of the player's kind, so one comparison shows both which
    // model came and that there is only one.
    static std::vector<std::string> ships() {
        std::vector<std::string> out;
        for (TypeObject* t : bs::Engine::current().findObjectsOfType<TypeObject>())
            if (t->Type == Types::Player) out.push_back(t->gameObject().name());
        return out;
    }
};

TEST_F(SpawnPlayerTest, ModelFollowsTheUpgradeLevel) {
    struct Case {
        int level;
        const char* model;
    };
    // The model changes at levels 4 and 9, with 3 and 8 as the last levels before each step.
    // Levels past the list stay on the last model and negative ones on the first. The largest int
    // is included because adding 1 to it would overflow.
    for (Case c : {Case{0, "PlayerShip0"}, Case{3, "PlayerShip0"}, Case{4, "PlayerShip1"},
                   Case{8, "PlayerShip1"}, Case{9, "PlayerShip2"}, Case{13, "PlayerShip2"},
                   Case{40, "PlayerShip2"}, Case{-3, "PlayerShip0"}, Case{2147483647, "PlayerShip2"}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        setLevel(c.level);
        spawner(models());
        EXPECT_EQ(ships(), std::vector<std::string>{std::string(c.model) + "(Clone)"});
        // Clears the tagged objects so that the next case finds only its own ship.
        for (TypeObject* t : engine().findObjectsOfType<TypeObject>()) engine().destroy(t->gameObject());
        world.runFrames(1);
    }
}

TEST_F(SpawnPlayerTest, IndexRule) {
    struct Case {
        int level, interval, count, index;
    };
    // The expected index is (level + 1) / interval in whole numbers, held between 0 and count - 1.
    // Level 5 with interval 2 gives 6 / 2 = 3, and level 40 with interval 5 gives 8, cut to 2. An
    // interval of 0 must not be divided by; here it yields the last index.
    for (Case c : {Case{3, 5, 3, 0}, Case{4, 5, 3, 1}, Case{40, 5, 3, 2}, Case{0, 1, 3, 1}, Case{5, 2, 10, 3},
                   Case{7, 5, 1, 0}, Case{7, 0, 3, 2}, Case{-100, 5, 3, 0}}) {
        EXPECT_EQ(SpawnPlayer::ModelIndex(c.level, c.interval, c.count), c.index)
            << c.level << " / " << c.interval << " of " << c.count;
    }
}

TEST_F(SpawnPlayerTest, CopyTakesTheTemplatesOwnPlacementAndNoParent) {
    bs::GameObject& model = held("Model", {4.f, 0.f, -7.f});
    model.transform().setRotation(bs::math::euler(0.f, 45.f, 0.f));
    model.addComponent<TypeObject>().Type = Types::Player;
    // The model carries the Player kind too, so it is marked as a template before it wakes;
    // FindPlayer must return the copy and not the model.
    engine().markTemplate(model);
    finish(model);
    spawner({bs::Ref<bs::GameObject>(&model)});
    // Drops any ship remembered from before, so that Find has to search this world.
    FindPlayer::player.reset();
    bs::Transform* ship = FindPlayer::Find();
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->gameObject().name(), "Model(Clone)");
    EXPECT_EQ(ship->parent(), nullptr);
    EXPECT_NEAR(bs::math::distance(ship->position(), bs::Vec3(4.f, 0.f, -7.f)), 0.f, 1e-5f);
    EXPECT_LT(bs::math::angle(ship->rotation(), bs::math::euler(0.f, 45.f, 0.f)), 1e-3f);
}

TEST_F(SpawnPlayerTest, EmptyTemplateListSpawnsNothingAndSaysSo) {
    // Capture starts first because the error is logged while spawner() runs.
    bs::test::LogCapture log;
    spawner({});
    EXPECT_TRUE(ships().empty());
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("SpawnPlayer"), std::string::npos);
}

TEST_F(SpawnPlayerTest, SpawnedContentShipIsReadyToSailFightAndSink) {
    // Level 3 still gives the smallest model, yet it must already raise the speed above
    // StartSpeed.
    setLevel(3);
    spawner(models());
    FindPlayer::player.reset();
    bs::Transform* ship = FindPlayer::Find();
    ASSERT_NE(ship, nullptr);
    bs::GameObject& go = ship->gameObject();
    EXPECT_TRUE(go.getComponent<bs::Rigidbody>());
    EXPECT_TRUE(go.getComponent<bs::Collider>());
    ASSERT_TRUE(go.getComponent<MovePlayer>());
    ASSERT_TRUE(go.getComponent<PlayerAttack>());
    ASSERT_TRUE(go.getComponent<PlayerHealth>());
    EXPECT_GT(go.getComponent<MovePlayer>()->speedPlayer,
              go.getComponent<MovePlayer>()->parametrsPlayer->StartSpeed)
        << "the stored level is applied";
    const PlayerAttack& attack = *go.getComponent<PlayerAttack>();
    EXPECT_EQ(attack.TypeTarget, Types::Bot);
    EXPECT_FALSE(attack.GunsLeft.empty());
    EXPECT_EQ(attack.GunsLeft.size(), attack.GunsRight.size());
    // Gun positions are taken into the ship's own space, where left is negative x, so the check
    // holds whatever the heading.
    for (const auto& gun : attack.GunsLeft)
        EXPECT_LT(go.transform().inverseTransformPoint(gun->transform().position()).x, 0.f);
    for (const auto& gun : attack.GunsRight)
        EXPECT_GT(go.transform().inverseTransformPoint(gun->transform().position()).x, 0.f);
    // The override stays in force until the fixture's destructor clears it.
    bs::Input::setAxisOverride("Horizontal", 1.f);
    world.runSeconds(1.f);
    EXPECT_GT(ship->position().x, 0.5f);
}

}  // namespace
}  // namespace shiptest
