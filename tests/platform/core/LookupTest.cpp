/*
 * Checks that looking up components and engine modules by type gives the pointer a cast would
 * give, or null when nothing fits. Each component question is asked in two rounds, so that
 * remembered answers are tested as well as fresh ones. The module test changes what an engine
 * holds between questions and then moves to a new engine, where an answer kept from before would
 * be wrong.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/EngineModule.h"
#include "support/TestWorld.h"

namespace bs {
namespace {

// An interface beside Component: where a type lists it first, its part of the object does not start
// where the Component part does.
class Noted {
public:
    virtual ~Noted() = default;
};
class Plain : public Component {};
class Shape : public Component {};
class Ball : public Shape {};
// Noted comes first here and second in MarkedBall, so the interface sits at a different place in
// each and one fixed offset could not serve both.
class Marked : public Noted, public Component {};
class MarkedBall : public Ball, public Noted {};
class Absent : public Component {};

// Each N makes a separate concrete type, which gives a test as many types as it needs from one
// line.
template <int N>
class Numbered : public Shape {};

TEST(ComponentLookup, FindsEachTypeItsBasesAndItsInterfacesAsACastWould) {
    test::TestWorld world;
    GameObject& go = world.create("Mixed");
    Plain& plain = go.addComponent<Plain>();
    Marked& marked = go.addComponent<Marked>();
    Ball& ball = go.addComponent<Ball>();
    MarkedBall& markedBall = go.addComponent<MarkedBall>();
    // Guards the test itself: if both bases shared one address, a look-up that forgot to adjust
    // the pointer would still pass.
    ASSERT_NE(static_cast<void*>(static_cast<Noted*>(&marked)),
              static_cast<void*>(static_cast<Component*>(&marked)));
    // The second round answers from what the first one kept.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(go.getComponent<Plain>(), &plain);
        EXPECT_EQ(go.getComponent<Marked>(), &marked);
        // The first match in the order of adding wins, so Ball is returned although MarkedBall is
        // a Shape too.
        EXPECT_EQ(go.getComponent<Shape>(), static_cast<Shape*>(&ball));
        EXPECT_EQ(go.getComponent<Noted>(), static_cast<Noted*>(&marked));
        // In the second round this covers a remembered miss, which must stay null.
        EXPECT_EQ(go.getComponent<Absent>(), nullptr);
        EXPECT_EQ(go.getComponents<Noted>(), (std::vector<Noted*>{&marked, &markedBall}));
        EXPECT_EQ(go.getComponents<Ball>(), (std::vector<Ball*>{&ball, &markedBall}));
        EXPECT_EQ(go.getComponents<Component>().size(), 4u);
        EXPECT_EQ(world.engine().findObjectsOfType<Noted>(), (std::vector<Noted*>{&marked, &markedBall}));
    }
}

// More concrete types than a look-up keeps answers for: every one is still answered right.
template <int... N>
void addNumbered(std::vector<GameObject*>& out, test::TestWorld& world, std::integer_sequence<int, N...>) {
    (out.push_back(&world.create("N" + std::to_string(N))), ...);
    // The folds over the comma run left to right, so i keeps step with N and object 5 gets
    // Numbered<5>. Indexing starts at 0, so the list must be empty on entry.
    int i = 0;
    ((out[static_cast<std::size_t>(i++)]->addComponent<Numbered<N>>()), ...);
}

TEST(ComponentLookup, ManyTypesAreAllAnswered) {
    test::TestWorld world;
    std::vector<GameObject*> objects;
    addNumbered(objects, world, std::make_integer_sequence<int, 48>{});
    for (int round = 0; round < 2; ++round) {
        for (GameObject* go : objects) {
            SCOPED_TRACE(go->name());
            // With exactly one component, front() is certain to be the numbered one that the cast
            // below is applied to.
            ASSERT_EQ(go->components().size(), 1u);
            EXPECT_EQ(go->getComponent<Shape>(), dynamic_cast<Shape*>(go->components().front().get()));
            // Needed beside the comparison above, which would also pass if both sides were null.
            EXPECT_NE(go->getComponent<Shape>(), nullptr);
            EXPECT_EQ(go->getComponent<Ball>(), nullptr);
        }
    }
}

class FirstModule : public EngineModule {};
class SecondModule : public EngineModule {};
class SecondModuleKind : public SecondModule {};
class ThirdModule : public EngineModule {};

TEST(ModuleLookup, FollowsModulesAddedLaterAndEveryNewEngine) {
    {
        test::TestWorld world;
        Engine& e = world.engine();
        EXPECT_EQ(e.module<FirstModule>(), nullptr);
        EngineModule& first = e.addModule(std::make_unique<FirstModule>());
        EXPECT_EQ(e.module<FirstModule>(), &first);
        // Asked while the module is still absent, so that the look-up after the next addModule()
        // shows an earlier miss is not kept.
        EXPECT_EQ(e.module<SecondModule>(), nullptr);
        EngineModule& second = e.addModule(std::make_unique<SecondModuleKind>());
        EXPECT_EQ(e.module<SecondModule>(), &second) << "found through its base";
        EXPECT_EQ(e.module<FirstModule>(), &first) << "still found once another module joined";
    }
    // A new engine, perhaps where the last one was, given as many modules: the first kind is not among
    // them.
    test::TestWorld world;
    Engine& e = world.engine();
    // This kind now takes the turn in which FirstModule was added to the previous engine, so an
    // answer remembered by position would return the wrong module.
    EngineModule& second = e.addModule(std::make_unique<SecondModuleKind>());
    e.addModule(std::make_unique<ThirdModule>());
    EXPECT_EQ(e.module<FirstModule>(), nullptr);
    EXPECT_EQ(e.module<SecondModule>(), &second);
}

}  // namespace
}  // namespace bs
