/*
 * Checks PhysicsModule as a whole: which bodies and shapes it keeps in the world, and which
 * objects are told when a trigger is entered. Scenes are built from ships with a dynamic body,
 * balls with a kinematic body and a trigger sphere, and blocks and islands with no body of their
 * own. Each test runs fixed steps and then reads the names a TriggerLog recorded, the results of
 * overlap queries, or the body and shape counts. Changes made by code are mostly followed by a
 * step, because that is when they reach the world.
 */
#include "platform/physics/PhysicsModule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PhysicsScene.h"

namespace bs::test {
namespace {

using Names = std::vector<std::string>;

class PhysicsModuleTest : public PhysicsScene {};

// A resting ship falls asleep; a ball moved by code must still hit it, and only once.
TEST_F(PhysicsModuleTest, ScriptedBallThroughASleepingShipEntersOnceOnBothSides) {
    GameObject& hull = ship("Ship", {0.f, 0.f, 0.f});
    // Gives the ship time to come to rest and fall asleep before the ball sets out.
    steps(60);
    GameObject& core = ball("Ball", {-10.f, 3.f, 0.f}, {0.5f, 0.f, 0.f});
    // The ball moves 0.5 a step, so 40 steps take it from -10 to about 10, right across the ship
    // and out on the other side. It must have entered once, although it was inside for several
    // steps and flies 3 above the ship's origin.
    steps(40);
    EXPECT_GT(core.transform().position().x, 9.f);
    EXPECT_EQ(heard(hull), Names{"Ball"});
    EXPECT_EQ(heard(core), Names{"Ship"});
}

TEST_F(PhysicsModuleTest, StaticTriggerBlockHearsADynamicShipSailingIn) {
    GameObject& area = block("Block", {0.f, 0.f, 0.f}, 300.f);
    GameObject& player = ship("Player", {-170.f, 0.f, 0.f});
    player.getComponent<Rigidbody>()->setDrag(1.f);
    player.addComponent<Pusher>().force = {20.f, 0.f, 0.f};
    float enteredAt = 0.f;
    // Notes where the ship stands at the moment of the enter, since it sails on for the rest of
    // the steps.
    area.getComponent<TriggerLog>()->onEnter = [&](Collider& c) { enteredAt = c.transform().position().x; };

    steps(250);
    EXPECT_EQ(heard(area), Names{"Player"});
    EXPECT_EQ(heard(player), Names{"Block"});
    // The block's side comes from its scale: the hull (1 to either side) meets the edge at x = -150.
    EXPECT_NEAR(enteredAt, -151.f, 0.5f);
    steps(100);
    EXPECT_EQ(heard(area).size(), 1u) << "staying inside is no new enter";
}

// Colliders without a rigid body all sit on one static body in world coordinates, so moving one by
// code, or giving its object a rigid body later, must carry just that shape along.
TEST_F(PhysicsModuleTest, StaticCollidersShareOneBodyAndMoveAlone) {
    GameObject& rock = island("Rock", {30.f, 0.f, 0.f}, 2.f);
    island("Reef", {-30.f, 0.f, 0.f}, 2.f);
    GameObject& area = block("Block", {0.f, 0.f, 0.f}, 20.f);
    GameObject& player = ship("Player", {0.f, 0.f, 0.f});
    steps(2);
    // Rock, reef and block have no rigid body and count as one body together; the ship brings the
    // second.
    EXPECT_EQ(physics.world().bodyCount(), 2u) << "the player's body and the shared static one";
    ASSERT_EQ(heard(area), Names{"Player"});

    area.transform().setPosition({2.f, 0.f, 0.f});
    // Turning the block by 45 degrees stretches its reach along x from 10 to about 14.1, which the
    // probe at 2 + 13 below relies on.
    area.transform().setRotation(math::angleAxis(45.f, math::kUp));
    rock.transform().setPosition({10.f, 0.f, 5.f});
    steps(2);
    EXPECT_EQ(heard(area), Names{"Player"}) << "a trigger moved around the ship does not enter again";
    // The rock now covers z up to 7 at x = 10, so 6.5 is inside it. The turned block ends where |x
    // - 2| + |z| is about 14.1, and 8 + 6.5 = 14.5 is just beyond, so only the rock may be found.
    EXPECT_EQ(names(physics.overlapSphere({10.f, 0.f, 6.5f}, 0.f)), Names{"Rock"});
    EXPECT_TRUE(physics.overlapSphere({30.f, 0.f, 0.f}, 1.f).empty());
    // The turned block reaches further along its diagonal than along the axes.
    EXPECT_EQ(names(physics.overlapSphere({2.f + 13.f, 0.f, 0.f}, 0.f)), Names{"Block"});

    // The rock must move from the shared body to its own, which makes three bodies, while block
    // and reef stay where they are.
    rock.addComponent<Rigidbody>();
    steps(1);
    EXPECT_EQ(physics.world().bodyCount(), 3u);
    Collider* rockCollider = rock.getComponent<Collider>();
    EXPECT_EQ(rockCollider->attachedRigidbody(), rock.getComponent<Rigidbody>());
    rock.transform().setPosition({-10.f, 0.f, -5.f});
    steps(1);
    EXPECT_EQ(names(physics.overlapSphere({-10.f, 0.f, -6.5f}, 0.f)), Names{"Rock"});
    // Here 8 + 5 = 13 is within the turned block, so the block alone is found once the rock has
    // gone.
    EXPECT_EQ(names(physics.overlapSphere({10.f, 0.f, 5.f}, 1.f)), Names{"Block"}) << "the rock left";
    EXPECT_EQ(names(physics.overlapSphere({-30.f, 0.f, 0.f}, 1.f)), Names{"Reef"});

    // Only block and reef remain, both on the shared body.
    world.engine().destroy(player);
    world.engine().destroy(rock);
    steps(1);
    EXPECT_EQ(physics.world().bodyCount(), 1u) << "the shared body stays while it carries colliders";
}

TEST_F(PhysicsModuleTest, DisabledColliderIsOutOfContacts) {
    GameObject& hull = ship("Ship", {0.f, 0.f, 0.f});
    hull.getComponent<BoxCollider>()->setEnabled(false);
    GameObject& core = ball("Ball", {-5.f, 0.f, 0.f}, {0.5f, 0.f, 0.f});
    // In 20 steps of 0.5 the ball goes from -5 to 5, through the place of the switched off hull.
    steps(20);
    EXPECT_TRUE(heard(hull).empty());
    EXPECT_TRUE(heard(core).empty());

    hull.getComponent<BoxCollider>()->setEnabled(true);
    // Starts the ball over from the same side; by now it has passed the ship and would only move
    // away.
    core.transform().setPosition({-5.f, 0.f, 0.f});
    steps(20);
    EXPECT_EQ(heard(hull), Names{"Ball"});
}

TEST_F(PhysicsModuleTest, InactiveObjectIsOutOfContacts) {
    GameObject& hull = ship("Ship", {0.f, 0.f, 0.f});
    GameObject& core = ball("Ball", {0.f, 0.f, 0.f});
    // The ball stands inside the ship from the start, so only its being inactive keeps the enter
    // away. Once it is active again, one step is enough to report it.
    core.setActive(false);
    steps(5);
    EXPECT_TRUE(heard(hull).empty());
    core.setActive(true);
    steps(1);
    EXPECT_EQ(heard(hull), Names{"Ball"});
}

// A pooled ball is switched off with its object and switched on where the object stands when it
// comes back, so it neither touches anything meanwhile nor builds a new body.
TEST_F(PhysicsModuleTest, PooledBallWaitsOnItsSwitchedOffBodyAndHitsAgainWhereItComesBack) {
    GameObject& hull = ship("Ship", {0.f, 0.f, 0.f});
    GameObject& core = ball("Ball", {-10.f, 0.f, 0.f}, {0.5f, 0.f, 0.f});
    // The ball has crossed the ship and is clear of it, so a later enter must be a new one.
    steps(40);
    ASSERT_EQ(heard(hull), Names{"Ball"});
    const std::size_t bodies = physics.world().bodyCount();
    const std::size_t shapes = physics.world().shapeCount();

    // Switching the object off keeps its body and shape in the world, parked, so both counts stay
    // as they are and coming back needs no new body.
    core.setActive(false);
    EXPECT_EQ(physics.world().bodyCount(), bodies);
    EXPECT_EQ(physics.world().shapeCount(), shapes);
    EXPECT_EQ(core.getComponent<Rigidbody>()->velocity(), Vec3(0.f));
    // Moved while it is off: the parked body must neither touch the ship here nor show up in
    // queries, yet must wake at this place and not where it was switched off.
    core.transform().setPosition({0.f, 0.f, 1.f});
    steps(5);
    EXPECT_EQ(heard(hull), Names{"Ball"}) << "an inactive ball touches nothing";
    EXPECT_EQ(names(physics.overlapSphere({0.f, 0.f, 1.f}, 0.1f)), Names{"Ship"});

    core.setActive(true);
    steps(1);
    // The parentheses keep the macro from taking the comma inside the braces as the end of an
    // argument.
    EXPECT_EQ(heard(hull), (Names{"Ball", "Ball"})) << "back inside the ship, it enters at once";
    EXPECT_EQ(heard(core), (Names{"Ship", "Ship"}));
    EXPECT_EQ(physics.world().bodyCount(), bodies);
    EXPECT_EQ(core.getComponent<SphereCollider>()->attachedRigidbody(), core.getComponent<Rigidbody>());

    // Destroyed while parked, the ball must still give up both its body and its shape.
    core.setActive(false);
    world.engine().destroy(core);
    steps(1);
    EXPECT_EQ(physics.world().bodyCount(), bodies - 1);
    EXPECT_EQ(physics.world().shapeCount(), shapes - 1);
}

// The body waiting switched off can go away or be switched off for good before the object comes back;
// the collider then comes back as a static shape, and nothing is left behind when it goes.
TEST_F(PhysicsModuleTest, ColliderOfAParkedBodyComesBackStaticWhenTheBodyIsGone) {
    // What happens to the ball while it is inactive. Without a usable body the collider has to
    // come back on the static ground; without the collider nothing may come back.
    enum class Change { DestroyBody, DisableBody, DestroyCollider };
    for (Change change : {Change::DestroyBody, Change::DisableBody, Change::DestroyCollider}) {
        SCOPED_TRACE(static_cast<int>(change));
        GameObject& core = ball("Ball", {5.f, 0.f, 5.f});
        steps(1);
        core.setActive(false);
        Rigidbody* rb = core.getComponent<Rigidbody>();
        // Both pointers are taken before the change. sphere is not touched again in the case that
        // destroys it.
        SphereCollider* sphere = core.getComponent<SphereCollider>();
        switch (change) {
            case Change::DestroyBody:
                world.engine().destroy(*rb);
                break;
            case Change::DisableBody:
                rb->setEnabled(false);
                break;
            case Change::DestroyCollider:
                world.engine().destroy(*sphere);
                break;
        }
        core.setActive(true);
        steps(1);
        const std::vector<Collider*> found = physics.overlapSphere({5.f, 0.f, 5.f}, 0.1f);
        if (change == Change::DestroyCollider) {
            EXPECT_TRUE(found.empty());
            // The rigid body is still there in this case, so only shapes are counted here; bodies
            // are checked once the ball itself is gone.
            EXPECT_EQ(physics.world().shapeCount(), 0u);
        } else {
            EXPECT_EQ(names(found), Names{"Ball"});
            EXPECT_EQ(sphere->attachedRigidbody(), nullptr);
            EXPECT_EQ(physics.world().shapeCount(), 1u);
        }
        world.engine().destroy(core);
        steps(1);
        EXPECT_EQ(physics.world().shapeCount(), 0u);
        EXPECT_EQ(physics.world().bodyCount(), 0u);
    }
}

// Islands are spread over static bodies of a bounded size; those fill, empty and go in any order.
TEST_F(PhysicsModuleTest, ManyStaticCollidersShareBoundedGroundsThatGoWhenEmpty) {
    // Isles of radius 1 stand 4 apart, so they never overlap and a small probe at one centre finds
    // exactly that isle.
    constexpr int kIsles = 150;
    std::vector<GameObject*> isles;
    for (int i = 0; i < kIsles; ++i)
        isles.push_back(&island("Isle" + std::to_string(i), {4.f * static_cast<float>(i), 0.f, 0.f}, 1.f));
    steps(1);
    // Divides rounding up, so a last, partly filled ground counts too: a limit of 100 shapes would
    // give (150 + 99) / 100 = 2.
    const std::size_t grounds = (kIsles + PhysicsModule::kShapesPerGround - 1) / PhysicsModule::kShapesPerGround;
    EXPECT_EQ(physics.world().bodyCount(), grounds);
    for (int i : {0, 63, 64, 149})
        EXPECT_EQ(names(physics.overlapSphere({4.f * static_cast<float>(i), 0.f, 0.f}, 0.1f)),
                  Names{"Isle" + std::to_string(i)});

    // The oldest go first, as a world sailed for long is torn down.
    for (int i = 0; i < 100; ++i) world.engine().destroy(*isles[static_cast<std::size_t>(i)]);
    steps(1);
    EXPECT_EQ(physics.world().shapeCount(), 50u);
    EXPECT_LT(physics.world().bodyCount(), grounds) << "an emptied ground is released";
    EXPECT_EQ(names(physics.overlapSphere({4.f * 120.f, 0.f, 0.f}, 0.1f)), Names{"Isle120"});
    // A collider that joins after others have left must find a place, whether on a ground with
    // room or on a new one.
    GameObject& late = island("Late", {-20.f, 0.f, 0.f}, 1.f);
    steps(1);
    EXPECT_EQ(names(physics.overlapSphere({-20.f, 0.f, 0.f}, 0.1f)), Names{"Late"});
    for (int i = 100; i < kIsles; ++i) world.engine().destroy(*isles[static_cast<std::size_t>(i)]);
    world.engine().destroy(late);
    steps(1);
    EXPECT_EQ(physics.world().shapeCount(), 0u);
    EXPECT_EQ(physics.world().bodyCount(), 0u);
}

// Colliders leave the module's lists by index; those that stay must still be moved and reshaped,
// also when the ones around them come back.
TEST_F(PhysicsModuleTest, CollidersThatStayFollowMovesAndSettingsAfterOthersLeave) {
    std::vector<GameObject*> isles;
    for (int i = 0; i < 20; ++i)
        isles.push_back(&island("Isle" + std::to_string(i), {10.f * static_cast<float>(i), 0.f, 0.f}, 1.f));
    steps(1);
    // Takes out every second isle, which leaves gaps all through the lists and not just at their
    // end.
    for (int i = 0; i < 20; i += 2) isles[static_cast<std::size_t>(i)]->getComponent<Collider>()->setEnabled(false);
    steps(1);
    // Isle4 is switched on and moved before the same step, and must appear at its new place. Isle7
    // and Isle9 never left; their move and their new radius must reach their own shapes and not
    // those of a neighbour.
    isles[4]->getComponent<Collider>()->setEnabled(true);
    isles[7]->transform().setPosition({0.f, 0.f, 50.f});
    isles[9]->getComponent<SphereCollider>()->setRadius(3.f);
    isles[4]->transform().setPosition({0.f, 0.f, -50.f});
    steps(1);
    EXPECT_EQ(names(physics.overlapSphere({0.f, 0.f, 50.f}, 0.1f)), Names{"Isle7"});
    EXPECT_TRUE(physics.overlapSphere({70.f, 0.f, 0.f}, 0.1f).empty());
    // Isle9 stands at x = 90, so a radius of 3 reaches 93 and covers 92.5, which the old radius of
    // 1 did not.
    EXPECT_EQ(names(physics.overlapSphere({92.5f, 0.f, 0.f}, 0.1f)), Names{"Isle9"}) << "grown to 3";
    EXPECT_EQ(names(physics.overlapSphere({0.f, 0.f, -50.f}, 0.1f)), Names{"Isle4"});
    EXPECT_TRUE(physics.overlapSphere({20.f, 0.f, 0.f}, 0.1f).empty());
    EXPECT_TRUE(physics.overlapSphere({60.f, 0.f, 0.f}, 0.1f).empty()) << "still disabled";
    // A radius of 200 covers them all: the ten odd isles that stayed and Isle4, which came back.
    EXPECT_EQ(physics.overlapSphere({0.f, 0.f, 0.f}, 200.f).size(), 11u);
}

// A ball that reacts to its first hit in the one step where it touches two ships.
TEST_F(PhysicsModuleTest, ChangingTheWorldDuringTriggerEnterIsSafe) {
    // What the ball does inside its own enter callback. Each case changes the world while the hits
    // of the same step are still being handed out.
    enum class Reaction { DestroySelf, DestroyOther, DeactivateSelf, DisableOwnCollider };
    for (Reaction r : {Reaction::DestroySelf, Reaction::DestroyOther, Reaction::DeactivateSelf,
                       Reaction::DisableOwnCollider}) {
        SCOPED_TRACE(static_cast<int>(r));
        Names ballHeard, shipsHeard, afterReaction;
        // With hulls reaching 1 to either side, ships at -1.1 and 1.1 leave a gap of 0.2, so a
        // ball put at the origin touches both in one step. Ref is used because the objects may die
        // during the test; it then tests as false.
        Ref<GameObject> a = &ship("A", {-1.1f, 0.f, 0.f});
        Ref<GameObject> b = &ship("B", {1.1f, 0.f, 0.f});
        Ref<GameObject> core = &ball("Ball", {20.f, 0.f, 0.f});
        for (const Ref<GameObject>& s : {a, b}) {
            s->getComponent<TriggerLog>()->onEnter = [&shipsHeard](Collider& c) {
                shipsHeard.push_back(c.gameObject().name());
            };
        }
        core->getComponent<TriggerLog>()->onEnter = [&, r](Collider& other) {
            ballHeard.push_back(other.gameObject().name());
            switch (r) {
                case Reaction::DestroySelf:
                    destroy(*core);
                    break;
                case Reaction::DestroyOther:
                    destroy(other.gameObject());
                    break;
                case Reaction::DeactivateSelf:
                    core->setActive(false);
                    break;
                case Reaction::DisableOwnCollider:
                    core->getComponent<SphereCollider>()->setEnabled(false);
                    break;
            }
        };
        // A second receiver on the ball, told after the one that reacts.
        core->addComponent<TriggerLog>().onEnter = [&afterReaction](Collider& c) {
            afterReaction.push_back(c.gameObject().name());
        };
        // The ball starts out of reach, so that everything is in the world before the first
        // contact and both hits fall into the step after the move.
        steps(1);
        core->transform().setPosition({0.f, 0.f, 0.f});
        steps(3);

        if (r == Reaction::DestroyOther) {
            EXPECT_EQ(ballHeard.size(), 2u) << "each ship is met once and then destroyed";
            // Whether the ship or the ball is told first is left open, so the ships' side has only
            // an upper limit.
            EXPECT_LE(shipsHeard.size(), 2u);
            EXPECT_FALSE(a);
            EXPECT_FALSE(b);
        } else {
            // Only a ship told before the ball reacted can have heard it.
            EXPECT_EQ(ballHeard.size(), 1u);
            EXPECT_LE(shipsHeard.size(), 1u);
        }
        EXPECT_TRUE(afterReaction.empty()) << "nobody is handed a collider that has left the world";
        // Some of the three may already be destroyed by the reaction; the rest go here, so that
        // the next case starts from an empty world.
        for (const Ref<GameObject>& g : {a, b, core}) {
            if (g) world.engine().destroy(*g);
        }
        steps(1);
        EXPECT_EQ(physics.world().shapeCount(), 0u);
        EXPECT_EQ(physics.world().bodyCount(), 0u);
    }
}

// As a world block lays its neighbour when the ship enters: the new trigger joins after the step.
TEST_F(PhysicsModuleTest, TriggerCreatedDuringDispatchHearsTheShipOnTheNextStep) {
    GameObject& first = block("First", {0.f, 0.f, 0.f}, 10.f);
    GameObject* second = nullptr;
    first.getComponent<TriggerLog>()->onEnter = [&](Collider& c) {
        // Keeps a later enter from laying another block.
        if (second) return;
        // Laid right around the ship, so the two overlap from the moment the block exists.
        second = &block("Second", c.transform().position(), 4.f);
    };
    GameObject& player = ship("Player", {-20.f, 0.f, 0.f});
    player.getComponent<Rigidbody>()->setVelocity({10.f, 0.f, 0.f});
    // The block's edge is at -5 and the hull reaches 1 ahead, so the ship has to cover the 14
    // units from -20 to -6.
    ASSERT_TRUE(world.runUntil([&] { return second != nullptr; }, 5.f));
    EXPECT_TRUE(heard(*second).empty()) << "created during the dispatch, it takes part from the next step";
    steps(1);
    EXPECT_EQ(heard(*second), Names{"Player"});
    EXPECT_EQ(heard(player), (Names{"First", "Second"}));
}

TEST_F(PhysicsModuleTest, ThrowingReceiverIsLoggedAndOthersStillHear) {
    class Thrower final : public Component {
    public:
        void onTriggerEnter(Collider&) override { throw std::runtime_error("boom"); }
    };
    LogCapture logs;
    GameObject& hull = object("Ship", {0.f, 0.f, 0.f});
    hull.addComponent<Rigidbody>();
    hull.addComponent<BoxCollider>();
    // Thrower is added before TriggerLog, so the exception comes while another receiver on the
    // same object is still waiting for its call.
    hull.addComponent<Thrower>();
    hull.addComponent<TriggerLog>();
    ball("Ball", {0.f, 0.f, 0.f});
    steps(1);
    EXPECT_EQ(heard(hull), Names{"Ball"});
    // The log names the callback, the object and the exception's text, which is all there is to
    // find a failing receiver by.
    EXPECT_TRUE(logs.contains("onTriggerEnter on \"Ship\" failed: boom"));
}

// A collider below a rigid body moves with it, and trigger-enter reaches the body's object too.
TEST_F(PhysicsModuleTest, ChildColliderMovesWithItsRigidbodyAndBothObjectsHear) {
    GameObject& root = object("Ship", {0.f, 0.f, 0.f});
    root.addComponent<Rigidbody>();
    root.addComponent<TriggerLog>();
    GameObject& hull = world.engine().createGameObject("Hull", &root.transform());
    // The collider sits 3 ahead of the body that carries it, so body and collider positions cannot
    // be mixed up in the checks below.
    hull.transform().setLocalPosition({0.f, 0.f, 3.f});
    hull.addComponent<BoxCollider>();
    hull.addComponent<TriggerLog>();
    EXPECT_EQ(hull.getComponent<BoxCollider>()->attachedRigidbody(), root.getComponent<Rigidbody>());

    root.getComponent<Rigidbody>()->setVelocity({0.f, 0.f, 10.f});
    // Fifty steps make one second: at speed 10 the hull goes from z = 3 to z = 13.
    steps(50);
    EXPECT_NEAR(hull.transform().position().z, 13.f, 1e-3f);
    EXPECT_EQ(names(Physics::overlapSphere({0.f, 0.f, 13.f}, 0.1f)), Names{"Hull"});

    // The ball touches only the hull's collider, yet the root with the rigid body has to hear it
    // as well, once.
    ball("Ball", {0.f, 0.f, 13.f});
    steps(1);
    EXPECT_EQ(heard(hull), Names{"Ball"});
    EXPECT_EQ(heard(root), Names{"Ball"});
}

TEST_F(PhysicsModuleTest, ColliderFollowsTheRigidbodyWhateverTheComponentOrder) {
    for (bool colliderFirst : {true, false}) {
        GameObject& go = object(colliderFirst ? "ColliderFirst" : "BodyFirst", {0.f, 0.f, 0.f});
        if (colliderFirst) {
            go.addComponent<BoxCollider>();
            // Puts the collider into the world as a static one first, so that adding the body has
            // to take it over from there.
            steps(1);
        }
        Rigidbody& rb = go.addComponent<Rigidbody>();
        if (!colliderFirst) go.addComponent<BoxCollider>();
        rb.setVelocity({5.f, 0.f, 0.f});
        steps(50);
        // After a second at speed 5 the collider must be at x = 5, and no shape may be left at the
        // start.
        EXPECT_EQ(names(Physics::overlapSphere({5.f, 0.f, 0.f}, 0.1f)), Names{go.name()});
        EXPECT_TRUE(Physics::overlapSphere({0.f, 0.f, 0.f}, 0.1f).empty());

        // Without its rigid body the collider stays where the body left it, as a static one.
        world.engine().destroy(rb);
        // Several steps, so that a collider still moving on without its body would be noticed.
        steps(5);
        EXPECT_EQ(names(Physics::overlapSphere({5.f, 0.f, 0.f}, 0.1f)), Names{go.name()});
        EXPECT_EQ(go.getComponent<BoxCollider>()->attachedRigidbody(), nullptr);
        world.engine().destroy(go);
        steps(1);
    }
}

TEST_F(PhysicsModuleTest, CopiedObjectBringsItsPhysicsSettings) {
    GameObject& original = ball("Ball", {0.f, 0.f, 0.f});
    original.getComponent<Rigidbody>()->setMass(3.f);
    original.getComponent<SphereCollider>()->setRadius(2.f);
    // The copy is placed 50 away, so the queries below cannot find the original.
    GameObject& copy = world.engine().instantiate(original, {50.f, 0.f, 0.f}, math::identity());
    Rigidbody* rb = copy.getComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_TRUE(rb->isKinematic());
    EXPECT_FLOAT_EQ(rb->mass(), 3.f);
    EXPECT_TRUE(copy.getComponent<SphereCollider>()->isTrigger());
    // A radius of 2 around x = 50 reaches 52 and covers 51.9. The query thus shows that the copied
    // radius is in the world and not only in the component.
    EXPECT_EQ(Physics::overlapSphere({51.9f, 0.f, 0.f}, 0.f).size(), 1u);
    EXPECT_EQ(Physics::overlapSphere({51.9f, 0.f, 0.f}, 0.f)[0]->gameObject().name(), copy.name());
}

}  // namespace
}  // namespace bs::test
