/*
 * Checks when and where bots appear: one per delay up to a limit, in a ring around the player, off
 * the islands, and again after a counted bot sinks. The fixture prepares three templates, and
 * spawner() hands them to a SpawnBots together with the Bots object as parent. Tests then run the
 * clock and read SpawnObjects, which grows with each spawn and shrinks when one of its ships dies.
 * A player ship has to be in the world before any bot can appear.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "WorldTestSupport.h"
#include "battle/BaseHealth.h"
#include "battle/SpawnBots.h"
#include "platform/physics/BoxCollider.h"

namespace {

using bs::Vec3;
using Types = TypeObject::Types;

class SpawnBotsTest : public ::testing::Test {
protected:
    SpawnBotsTest() {
        worldtest::resetBattle();
        // Three bot kinds that only differ by name; each can be sunk by a single hit.
        for (int k = 0; k < 3; ++k) {
            templates.emplace_back(
                &worldtest::buildTemplate("TestBot" + std::to_string(k), [](bs::GameObject& go) {
                    go.addComponent<TypeObject>().Type = Types::Bot;
                    go.addComponent<bs::Rigidbody>();
                    go.addComponent<bs::SphereCollider>().setRadius(2.f);
                    auto& h = go.addComponent<BaseHealth>();
                    h.MaxHealth = h.CurrentHealth = 1;
                }));
        }
    }

    SpawnBots& spawner(int maxNumber, float delay) {
        // The pointer is carried out of the build callback so that tests can watch the spawner's
        // list while time runs.
        SpawnBots* s = nullptr;
        worldtest::build("SpawnBots", [&](bs::GameObject& go) {
            s = &go.addComponent<SpawnBots>();
            s->Templates = templates;
            s->Parent = &bots;
            s->maxNumber = maxNumber;
            s->delaySpawn = delay;
        });
        return *s;
    }

    // Members are built in this order, so world must stay above bots, which is created inside it.
    // Both exist before the constructor body builds the templates.
    bs::test::TestWorld world;
    bs::GameObject& bots = world.create("Bots");
    std::vector<bs::Ref<bs::GameObject>> templates;
};

TEST_F(SpawnBotsTest, BotsComeOneByOneInTheRingAroundThePlayerUpToTheLimit) {
    // The player stands away from the origin and above zero height, so a ring centred on the
    // origin or a bot left at height 0 would fail the checks below.
    const Vec3 player(40.f, 3.f, -25.f);
    worldtest::ship("Player", Types::Player, player);
    SpawnBots& s = spawner(3, 2.f);
    // With a delay of 2 s the first bot comes at once. At 1.9 s there is still one, at 2.1 s two
    // and at 4.1 s three; ten more seconds add none because the limit is 3.
    world.runSeconds(0.1f);
    ASSERT_EQ(s.SpawnObjects.size(), 1u);
    world.runSeconds(1.8f);
    EXPECT_EQ(s.SpawnObjects.size(), 1u);
    world.runSeconds(0.2f);
    EXPECT_EQ(s.SpawnObjects.size(), 2u);
    world.runSeconds(2.f);
    ASSERT_EQ(s.SpawnObjects.size(), 3u);
    world.runSeconds(10.f);
    EXPECT_EQ(s.SpawnObjects.size(), 3u);
    EXPECT_EQ(s.Count, 3);
    for (int i = 0; i < 3; ++i) {
        const bs::GameObject& bot = *s.SpawnObjects[static_cast<std::size_t>(i)];
        SCOPED_TRACE(bot.name());
        EXPECT_EQ(bot.name(), "Bot_" + std::to_string(i));
        EXPECT_EQ(bot.transform().parent(), &bots.transform());
        const Vec3 p = bot.transform().position();
        // The range holds for each axis by itself, not for the straight distance. With the player
        // at x = 40, a bot's x lies from 190 to below 340, or from -110 down to above -260.
        EXPECT_GE(std::abs(p.x - player.x), 150.f);
        EXPECT_LT(std::abs(p.x - player.x), 300.f);
        EXPECT_GE(std::abs(p.z - player.z), 150.f);
        EXPECT_LT(std::abs(p.z - player.z), 300.f);
        EXPECT_FLOAT_EQ(p.y, player.y);
        // The template's own rotation.
        EXPECT_EQ(bot.transform().rotation(), bs::math::identity());
    }
}

TEST_F(SpawnBotsTest, ASunkBotIsReplacedAtTheNextCheck) {
    worldtest::ship("Player", Types::Player, Vec3(0.f));
    SpawnBots& s = spawner(2, 3.f);
    // With a delay of 3 s the bots come at about 0 and 3 s, so two are out at 3.5 s and the next
    // check is due at about 6 s.
    world.runSeconds(3.5f);
    ASSERT_EQ(s.SpawnObjects.size(), 2u);
    bs::GameObject& sunk = *s.SpawnObjects[0];
    world.runSeconds(1.f);
    BaseHealth::ToDamage(sunk, 5);
    EXPECT_EQ(s.SpawnObjects.size(), 1u);
    EXPECT_NE(world.find("Bots/Bot_0"), nullptr) << "the sunk ship stays in the scene";
    // The routine was waiting for its next check; it finds room at once then.
    world.runSeconds(1.f);
    EXPECT_EQ(s.SpawnObjects.size(), 1u);
    // This takes the clock from 5.5 s to 6.6 s, past the check at about 6 s.
    world.runSeconds(1.1f);
    ASSERT_EQ(s.SpawnObjects.size(), 2u);
    // Names go on counting after a loss: the list has closed up to hold Bot_1 first, and the
    // replacement is Bot_2 although only two ships are counted.
    EXPECT_EQ(s.SpawnObjects[1]->name(), "Bot_2");
    // Deaths of ships it does not count change nothing.
    bs::GameObject& other = worldtest::ship("Stranger", Types::Bot, Vec3(500.f));
    other.addComponent<BaseHealth>().CurrentHealth = 1;
    BaseHealth::ToDamage(other, 5);
    EXPECT_EQ(s.SpawnObjects.size(), 2u);
}

TEST_F(SpawnBotsTest, NothingSpawnsWithoutAPlayer) {
    SpawnBots& s = spawner(1, 0.5f);
    world.runSeconds(3.f);
    EXPECT_TRUE(s.SpawnObjects.empty());
    worldtest::ship("Player", Types::Player, Vec3(0.f));
    // Slightly longer than one 0.5 s delay, so at least one check falls after the player has
    // arrived.
    world.runSeconds(0.6f);
    EXPECT_EQ(s.SpawnObjects.size(), 1u);
}

TEST_F(SpawnBotsTest, ACentreOnAnIslandIsDrawnAgainAfterATenthOfASecond) {
    worldtest::ship("Player", Types::Player, Vec3(0.f));
    // One island under the whole ring around the player.
    bs::GameObject& isle = worldtest::build("Isle", [](bs::GameObject& go) {
        go.addComponent<TypeObject>().Type = Types::Isle;
        go.addComponent<bs::BoxCollider>().setSize(Vec3(1000.f, 1.f, 1000.f));
    });
    SpawnBots& s = spawner(5, 30.f);
    world.runSeconds(2.f);
    EXPECT_TRUE(s.SpawnObjects.empty());
    bs::destroy(isle);
    // Not the 30 s of a full check: the next draw comes 0.1 s later.
    world.runSeconds(0.15f);
    EXPECT_EQ(s.SpawnObjects.size(), 1u);
}

TEST_F(SpawnBotsTest, CheckCanSpawnLooksForIslandsWithinOneUnit) {
    worldtest::build("Isle", [](bs::GameObject& go) {
        go.transform().setPosition(Vec3(100.f, 0.f, 0.f));
        go.addComponent<TypeObject>().Type = Types::Isle;
        go.addComponent<bs::SphereCollider>().setRadius(5.f);
    });
    // The collider is as large as the island's and only the kind differs, so a free result at its
    // centre must come from the kind.
    worldtest::build("Rock", [](bs::GameObject& go) {
        go.transform().setPosition(Vec3(-100.f, 0.f, 0.f));
        go.addComponent<TypeObject>().Type = Types::Bot;
        go.addComponent<bs::SphereCollider>().setRadius(5.f);
    });
    // The island's radius of 5 and the search radius of 1 add up to 6: x = 105.9 is 5.9 away and
    // blocked, 106.1 is 6.1 away and free. A z of 5.5 is blocked in the same way.
    struct Case {
        Vec3 centre;
        bool free;
    } cases[] = {
        {{100, 0, 0}, false},   {{105.9f, 0, 0}, false},
        {{106.1f, 0, 0}, true}, {{100, 40, 5.5f}, false},  // height does not matter on the water plane
        {{-100, 0, 0}, true},                              // only islands block a bot
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.centre.x << ", " << c.centre.z);
        EXPECT_EQ(SpawnBots::CheckCanSpawn(c.centre), c.free);
    }
}

}  // namespace
