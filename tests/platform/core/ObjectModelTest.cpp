/*
 * Covers three parts of the object model: refs that turn empty when their object goes, copying of
 * object trees, and events with subscribers. The ref tests destroy objects or whole worlds and
 * check that an old ref never finds a later object. The copy tests wire components to each other
 * and to an outside object, then follow the same links in the copy. The event tests let handlers
 * change the subscriber list while it is being raised and compare a shared log with the expected
 * order.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/core/Fields.h"
#include "support/TestWorld.h"

namespace bs {
namespace {

// Has one member of each kind a copy must handle: a ref to an object, a ref to a component, a list
// of refs, and plain values. A member added here also has to be named in fields to be visited.
class Linked : public Component {
public:
    Ref<GameObject> target;
    Ref<Linked> peer;
    std::vector<Ref<GameObject>> list;
    int number = 0;
    std::string text;
    void fields(FieldVisitor& v) override {
        v.field("target", target);
        v.field("peer", peer);
        v.field("list", list);
        v.field("number", number);
        v.field("text", text);
    }
};

TEST(Refs, ReadEmptyFromTheMomentOfDestroy) {
    test::TestWorld world;
    GameObject& go = world.create("a");
    Linked& c = go.addComponent<Linked>();
    Ref<GameObject> r(&go);
    Ref<Linked> rc(&c);
    ASSERT_TRUE(r && rc);
    destroy(go);
    // Checked before any step, so the refs must be empty from the destroy itself and not from a
    // later clean-up. The component's ref goes with its object.
    EXPECT_FALSE(r);
    EXPECT_FALSE(rc);
    EXPECT_EQ(world.find("a"), nullptr);
    world.step();
    // The slot is reused by a new object; the old ref must not see it.
    GameObject& other = world.create("b");
    EXPECT_FALSE(r);
    // A new ref to the new object works, so the old one is empty because of its age and not
    // because the slot is unusable.
    EXPECT_EQ(Ref<GameObject>(&other).get(), &other);
}

TEST(Refs, OutliveTheirEngine) {
    Ref<GameObject> r;
    {
        test::TestWorld world;
        r = Ref<GameObject>(&world.create("a"));
        EXPECT_TRUE(r);
    }
    // The second world creates an object too, so a ref that only remembered a position could
    // wrongly find "b" here.
    test::TestWorld next;
    next.create("b");
    EXPECT_FALSE(r);
}

TEST(Refs, DestroyingAParentDestroysItsChildren) {
    test::TestWorld world;
    GameObject& parent = world.create("p");
    GameObject& child = world.engine().createGameObject("c", &parent.transform());
    Ref<GameObject> rc(&child);
    destroy(parent);
    EXPECT_FALSE(rc);
}

TEST(Instantiate, RemapsRefsInsideTheTreeAndKeepsOutsideOnes) {
    test::TestWorld world;
    GameObject& outside = world.create("outside");
    GameObject& root = world.create("root");
    GameObject& child = world.engine().createGameObject("child", &root.transform());
    Linked& a = root.addComponent<Linked>();
    Linked& b = child.addComponent<Linked>();
    // The links run from parent to child and back, so they cannot all be remapped in one pass from
    // the root down unless the whole copy exists first. The list mixes a link inside the tree with
    // one that must stay as it is.
    a.target = Ref<GameObject>(&child);
    a.peer = Ref<Linked>(&b);
    a.list = {Ref<GameObject>(&root), Ref<GameObject>(&outside)};
    a.number = 7;
    a.text = "seven";
    b.peer = Ref<Linked>(&a);
    root.transform().setPosition({1, 2, 3});

    // The placement given here replaces the original's (1, 2, 3).
    GameObject& copy = instantiate(root, Vec3(10, 0, 0), math::euler(0, 90, 0));
    Linked* ca = copy.getComponent<Linked>();
    ASSERT_NE(ca, nullptr);
    GameObject* cchild = &copy.transform().child(0)->gameObject();
    // Only the root of the copy gets the suffix; the child keeps its name.
    EXPECT_EQ(copy.name(), "root(Clone)");
    EXPECT_EQ(cchild->name(), "child");
    EXPECT_EQ(ca->target.get(), cchild);
    EXPECT_EQ(ca->peer.get(), cchild->getComponent<Linked>());
    EXPECT_EQ(cchild->getComponent<Linked>()->peer.get(), ca);
    ASSERT_EQ(ca->list.size(), 2u);
    EXPECT_EQ(ca->list[0].get(), &copy);
    EXPECT_EQ(ca->list[1].get(), &outside);
    EXPECT_EQ(ca->number, 7);
    EXPECT_EQ(ca->text, "seven");
    EXPECT_NEAR(copy.transform().position().x, 10.f, 1e-5f);
    // A yaw of 90 degrees turns forward to the right, which shows that the given rotation reached
    // the copy.
    EXPECT_NEAR(math::angle(copy.transform().forward(), math::kRight), 0.f, 1e-3f);
    // The original is untouched.
    EXPECT_EQ(a.target.get(), &child);
}

TEST(Instantiate, CopyUnderAParentKeepsLocalPlacement) {
    test::TestWorld world;
    GameObject& parent = world.create("parent");
    parent.transform().setPosition({5, 0, 0});
    GameObject& t = world.create("t");
    t.transform().setLocalPosition({1, 0, 0});
    // The local position (1, 0, 0) is kept under a parent at x = 5, so the copy stands at 6.
    // Keeping the world position would have left it at 1.
    GameObject& copy = instantiate(t, &parent.transform());
    EXPECT_EQ(copy.transform().parent(), &parent.transform());
    EXPECT_NEAR(copy.transform().position().x, 6.f, 1e-5f);
}

// Can change the event from within its own call, after noting the value. The changes are made on
// each call, not once, for as long as the pointers are set.
struct Listener {
    std::vector<std::string>* log;
    Event<int>* event;
    std::string tag;
    Listener* toRemove = nullptr;
    Listener* toAdd = nullptr;
    void handle(int v) {
        log->push_back(tag + std::to_string(v));
        if (toRemove) event->unsubscribe(toRemove, &Listener::handle);
        if (toAdd) event->subscribe(toAdd, &Listener::handle);
    }
    void other(int v) { log->push_back(tag + "other" + std::to_string(v)); }
};

TEST(Events, StartWithOneDoNothingHandler) {
    Event<int> e;
    // The size of a new event is one and not zero, so code that counts subscribers must allow for
    // the built-in handler.
    EXPECT_EQ(e.size(), 1u);
    e.raise(1);
}

TEST(Events, RaiseInSubscriptionOrderAndUnsubscribeByReceiverAndMember) {
    Event<int> e;
    std::vector<std::string> log;
    Listener a{&log, &e, "a"}, b{&log, &e, "b"};
    e.subscribe(&a, &Listener::handle);
    e.subscribe(&b, &Listener::handle);
    e.subscribe(&a, &Listener::other);
    e.raise(1);
    // Removes only the pair of a and handle. The other member of the same receiver stays
    // subscribed, hence "aother2" in the second raise.
    e.unsubscribe(&a, &Listener::handle);
    e.raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "aother1", "b2", "aother2"}));
}

TEST(Events, ChangesDuringARaiseApplyFromTheNextRaise) {
    Event<int> e;
    std::vector<std::string> log;
    Listener a{&log, &e, "a"}, b{&log, &e, "b"}, c{&log, &e, "c"};
    a.toRemove = &b;
    a.toAdd = &c;
    e.subscribe(&a, &Listener::handle);
    e.subscribe(&b, &Listener::handle);
    e.raise(1);  // b still hears this raise; c joins only after it
    // Without this, the second raise would subscribe c again. The removal of b is left on and is
    // repeated without effect.
    a.toAdd = nullptr;
    e.raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "a2", "c2"}));
}

TEST(Events, HandlerUnsubscribingItselfStillCompletesTheRaise) {
    Event<int> e;
    std::vector<std::string> log;
    Listener a{&log, &e, "a"}, b{&log, &e, "b"};
    // If the raise walked the live list, removing the current entry could shift b into its place
    // and skip it; "b1" shows that this does not happen.
    a.toRemove = &a;
    e.subscribe(&a, &Listener::handle);
    e.subscribe(&b, &Listener::handle);
    e.raise(1);
    e.raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "b2"}));
}

TEST(Events, UnsubscribeOfAPairNeverAddedChangesNothing) {
    Event<int> e;
    std::vector<std::string> log;
    Listener a{&log, &e, "a"}, b{&log, &e, "b"};
    e.subscribe(&a, &Listener::handle);
    // Here the member matches but not the receiver, and in the next call the receiver matches but
    // not the member. Neither may remove the subscription.
    e.unsubscribe(&b, &Listener::handle);
    e.unsubscribe(&a, &Listener::other);
    e.raise(3);
    EXPECT_EQ(log, std::vector<std::string>{"a3"});
}

}  // namespace
}  // namespace bs
