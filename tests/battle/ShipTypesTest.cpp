/*
 * Plays whole battles from scene fixtures to check that ships, guns, camera and health bars work
 * together. A scripted component steers the player's ship through the input axes, as a person
 * would, while the fixture counts deaths from the static death event. The tests load a scene, step
 * it until a state is reached or time runs out, and then compare the counts, health, positions and
 * match result.
 */
#include "battle/ShipTypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "ShipWorld.h"
#include "battle/FindPlayer.h"
#include "battle/InterfaceCharacter.h"
#include "battle/MoveCamera.h"
#include "battle/PoolInterfaceCharacter.h"
#include "battle/ScoresForBot.h"
#include "battle/WorldTypes.h"
#include "platform/scene/SceneManager.h"

namespace shiptest {
namespace {

// Steers the player's ship as a careful player would: towards the nearest living bot while far, then
// across its line so that the bot lies abeam, where the guns bear.
class Helmsman final : public bs::Component {
public:
    void update() override {
        bs::Transform* ship = FindPlayer::Find();
        bs::GameObject* nearest = nullptr;
        float best = 0.f;
        if (ship) {
            for (BotHealth* bot : bs::Engine::current().findObjectsOfType<BotHealth>()) {
                const float d = bs::math::distance(bot->transform().position(), ship->position());
                // Both assignments belong to the condition: the comma keeps the ship and its
                // distance in step.
                if (!nearest || d < best) nearest = &bot->gameObject(), best = d;
            }
        }
        if (!nearest) {
            // Axis overrides last until they are changed, so without this the ship would go on
            // along its last heading once no bot is left.
            bs::Input::setAxisOverride("Horizontal", 0.f);
            bs::Input::setAxisOverride("Vertical", 0.f);
            return;
        }
        bs::Vec3 to = nearest->transform().position() - ship->position();
        // Height is dropped before normalising, because steering works in the horizontal plane
        // only.
        to.y = 0.f;
        to = bs::math::normalized(to);
        // A quarter turn in the plane: a bot straight ahead at (0, 0, 1) gives (1, 0, 0).
        bs::Vec3 across(to.z, 0.f, -to.x);
        // Of the two broadside courses, the one nearer the present heading is taken, so the ship
        // does not turn right round.
        if (bs::math::dot(across, ship->forward()) < 0.f) across = -across;
        // Beyond 45 units the course is mostly towards the bot, with a slight slant. Within that
        // range it is purely broadside.
        const bs::Vec3 dir = bs::math::normalized(best > 45.f ? to * 0.8f + across * 0.2f : across);
        bs::Input::setAxisOverride("Horizontal", dir.x);
        bs::Input::setAxisOverride("Vertical", dir.z);
    }
};

class ShipTypesTest : public ShipWorld {
protected:
    ShipTypesTest() {
        registerWorldTypes();
        deaths = 0;
        // The event is static, so the destructor removes this handler under the same key, 7,
        // before the counters it writes to are gone.
        BaseHealth::OnDie.subscribe(this, 7, [this](bs::GameObject& dead) {
            ++deaths;
            if (TypeObject::IsNeedType(dead, Types::Player)) ++playerDeaths;
        });
    }
    ~ShipTypesTest() override { BaseHealth::OnDie.unsubscribe(this, 7); }

    bool load(const std::string& scene) {
        // The fixture path is built from this source file's own location, so it does not depend on
        // the working directory. The scene has to be registered before it can be loaded by name.
        const auto file = std::filesystem::path(__FILE__).parent_path() / "fixture" / (scene + ".json");
        bs::SceneManager::registerExternalScene(scene, file.string());
        return world.loadScene(scene);
    }
    void helmsman() { world.create("Helmsman").addComponent<Helmsman>(); }
    // Dereferences the result unchecked, so it may be called only while a player ship exists.
    static bs::GameObject& playerObject() { return FindPlayer::Find()->gameObject(); }

    int deaths = 0;
    int playerDeaths = 0;
};

TEST_F(ShipTypesTest, ContentNamesEveryShipComponent) {
    for (const char* name :
         {"SpawnPlayer", "MovePlayer", "MoveCamera", "MoveBot", "PlayerAttack", "BotAttack", "PlayerHealth",
          "BotHealth", "InterfaceCharacter", "PoolInterfaceCharacter", "ShipCore", "PoolShipCores",
          "ShotParticle", "PoolShotParticle"}) {
        // Scenes name their components as text, so each name must be registered and have a way to
        // create the component.
        const bs::ComponentType* t = bs::TypeRegistry::instance().find(std::string_view(name));
        ASSERT_NE(t, nullptr) << name;
        EXPECT_TRUE(t->create) << name;
    }
}

TEST_F(ShipTypesTest, BattleSceneBringsShipsCameraBarsAndGunsTogether) {
    ASSERT_TRUE(load("ShipBattle"));
    world.runFrames(1);
    // Drops the remembered player, so that the next call has to find the ship in the scene by
    // itself.
    FindPlayer::player.reset();
    ASSERT_NE(FindPlayer::Find(), nullptr);
    bs::GameObject& ship = playerObject();
    EXPECT_EQ(ship.name(), "PlayerShip0(Clone)");
    bs::GameObject* bot = world.find("Bot_0");
    ASSERT_NE(bot, nullptr);
    EXPECT_TRUE(bot->getComponent<ScoresForBot>());

    world.runSeconds(0.2f);
    ASSERT_TRUE(PoolInterfaceCharacter::Instance);
    EXPECT_EQ(PoolInterfaceCharacter::Instance->interfacesCharacter.size(), 2u) << "one bar per ship";
    bs::GameObject* botBar = world.find("Canvas/Interface_Bot_0");
    ASSERT_NE(botBar, nullptr);

    // Read before the helmsman brings the ships into range, so that any later loss comes from the
    // fight.
    const int startHealth = ship.getComponent<PlayerHealth>()->CurrentHealth;
    helmsman();
    ASSERT_TRUE(world.runUntil(
        [&] { return bot->getComponent<MoveBot>()->stateBot == MoveBot::StatesBot::Attack; }, 30.f))
        << "the bot sails in";
    ASSERT_TRUE(world.runUntil([&] { return deaths > 0; }, 90.f)) << "the player's guns sink the bot";
    EXPECT_LT(ship.getComponent<PlayerHealth>()->CurrentHealth, startHealth)
        << "the bot's guns hit the player";
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(playerDeaths, 0);
    EXPECT_EQ(bot->getComponent<BaseHealth>(), nullptr);
    EXPECT_FALSE(botBar->activeSelf());
    // The bot loses its health at death but keeps its movement component while the hull goes down.
    // That component goes only once the ship has sunk to about -7.
    ASSERT_TRUE(world.runUntil([&] { return bot->getComponent<MoveBot>() == nullptr; }, 5.f));
    EXPECT_LE(bot->transform().position().y, -7.f);

    bs::GameObject* camera = world.find("Main Camera");
    const bs::Vec3 rel = camera->transform().position() - ship.transform().position();
    EXPECT_NEAR(rel.y, 30.f, 1.f) << "the camera keeps its height above the ship";
    // The limit of 15 units around the resting offset leaves room for the camera to trail a moving
    // ship.
    EXPECT_LT(bs::math::distance(rel, bs::Vec3(0.f, 30.f, -35.f)), 15.f);
}

// A scripted player steers without a human's hesitation, so it wins faster than a new player would (who
// should need one to three minutes); it must win the first level, and not in a few seconds.
TEST_F(ShipTypesTest, FirstLevelIsWonByACarefulPlayerWithinTwoMinutes) {
    ASSERT_TRUE(load("ShipLevel"));
    helmsman();
    float won = -1.f;
    // Ends at a win, at the player's death or after 240 simulated seconds. In the last two cases
    // the win time stays at -1 and fails the lower limit of 30.
    for (int i = 0; i < static_cast<int>(240.f / kStep) && won < 0.f && playerDeaths == 0; ++i) {
        world.runFrames(1);
        if (StateGame::CurrentState == StateGame::Stats::Win) won = bs::Time::time();
    }
    const BaseHealth* health = playerObject().getComponent<BaseHealth>();
    EXPECT_EQ(playerDeaths, 0);
    EXPECT_EQ(deaths, 3);
    ASSERT_NE(health, nullptr);
    EXPECT_LT(health->CurrentHealth, health->MaxHealth) << "the bots fought back";
    EXPECT_GE(won, 30.f);
    EXPECT_LE(won, 120.f);
}

}  // namespace
}  // namespace shiptest
