/*
 * Pins down the order in which the engine calls a component's moments, from waking to destruction.
 * Recorder components write each call into one shared list, and every table case acts on a new
 * world and is compared with the exact list it should leave. Some cases hook into a moment to
 * switch off, move, destroy or create objects while the engine is in the middle of a walk. Two
 * separate tests cover removal of a component and the pace of fixed steps.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Time.h"
#include "support/TestWorld.h"

namespace bs {
namespace {

// Shared by all recorders, so each table case has to clear it before acting; entries left by an
// earlier test would otherwise show up in the comparison.
std::vector<std::string> gEvents;

// Records every moment the engine calls, tagged with the object's name.
class Recorder : public Component {
public:
    // Both hooks run after their moment has been noted, so whatever they cause appears behind it
    // in the list.
    std::function<void(Recorder&)> onUpdate;
    std::function<void(Recorder&)> onDisabled;
    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void onDisable() override {
        note("onDisable");
        if (onDisabled) onDisabled(*this);
    }
    void start() override { note("start"); }
    void update() override {
        note("update");
        if (onUpdate) onUpdate(*this);
    }
    void lateUpdate() override { note("lateUpdate"); }
    void onDestroy() override { note("onDestroy"); }
    void onLevelWasLoaded(int i) override { note("onLevelWasLoaded " + std::to_string(i)); }

private:
    // The name is read at the time of the call, which is how a copy can be told from its original.
    void note(const std::string& m) { gEvents.push_back(name() + ":" + m); }
};

using Steps = std::vector<std::string>;

struct MomentCase {
    // Becomes part of the test's name, so it must be unique in the table and made of letters,
    // digits and underscores only.
    const char* name;
    std::function<void(test::TestWorld&)> act;
    Steps expected;
};

// GoogleTest picks this up by argument-dependent look-up and prints the case's name in failure
// messages instead of its raw bytes.
void PrintTo(const MomentCase& c, std::ostream* os) { *os << c.name; }

class MomentOrder : public ::testing::TestWithParam<MomentCase> {};

TEST_P(MomentOrder, CallsMomentsInOrder) {
    test::TestWorld world;
    gEvents.clear();
    GetParam().act(world);
    EXPECT_EQ(gEvents, GetParam().expected);
}

// The object is active, so awake and onEnable are already in the list when this returns. Cases
// that don't care about them clear the list afterwards.
GameObject& makeRecorded(test::TestWorld& w, const std::string& name) {
    GameObject& go = w.create(name);
    go.addComponent<Recorder>();
    return go;
}

GameObject& makeRecordedChild(test::TestWorld& w, const std::string& name, GameObject& parent) {
    GameObject& go = w.engine().createGameObject(name, &parent.transform());
    go.addComponent<Recorder>();
    return go;
}

const MomentCase kMomentCases[] = {
    {"AddOnActiveObjectAwakesAndEnablesAtOnce",
     [](test::TestWorld& w) {
         // The marker shows that waking happens inside addComponent(), while start waits for the
         // first frame. The second frame has no start any more.
         makeRecorded(w, "a");
         gEvents.push_back("-- after add");
         w.step();
         w.step();
     },
     {"a:awake", "a:onEnable", "-- after add", "a:start", "a:update", "a:lateUpdate", "a:update", "a:lateUpdate"}},
    {"InactiveObjectWaitsForActivation",
     [](test::TestWorld& w) {
         GameObject& go = w.create("a");
         // Switched off before the component is added, so even awake is held back, and the frame
         // in between leaves no entry.
         go.setActive(false);
         go.addComponent<Recorder>();
         w.step();
         gEvents.push_back("-- activate");
         go.setActive(true);
         w.step();
     },
     {"-- activate", "a:awake", "a:onEnable", "a:start", "a:update", "a:lateUpdate"}},
    {"DeactivateAndReactivateDoesNotStartTwice",
     [](test::TestWorld& w) {
         GameObject& go = makeRecorded(w, "a");
         w.step();
         go.setActive(false);
         w.step();
         // Start belongs to the component's first active frame only; after the pause onEnable is
         // followed directly by update.
         go.setActive(true);
         w.step();
     },
     {"a:awake", "a:onEnable", "a:start", "a:update", "a:lateUpdate", "a:onDisable", "a:onEnable", "a:update",
      "a:lateUpdate"}},
    {"DisabledComponentSkipsUpdatesButStaysAwake",
     [](test::TestWorld& w) {
         GameObject& go = makeRecorded(w, "a");
         // Disabled before its first frame, the component is awake but not started. Its start
         // comes in the first frame that finds it enabled.
         go.getComponent<Recorder>()->setEnabled(false);
         w.step();
         go.getComponent<Recorder>()->setEnabled(true);
         w.step();
     },
     {"a:awake", "a:onEnable", "a:onDisable", "a:onEnable", "a:start", "a:update", "a:lateUpdate"}},
    {"ChildFollowsParentActivation",
     [](test::TestWorld& w) {
         GameObject& parent = makeRecorded(w, "p");
         GameObject& child = w.engine().createGameObject("c", &parent.transform());
         child.addComponent<Recorder>();
         parent.setActive(false);
         // The child is already off through its parent, so this logs nothing but clears its own
         // flag. That flag keeps it off when the parent returns, until it is switched on itself.
         child.setActive(false);
         parent.setActive(true);
         gEvents.push_back("-- child on");
         child.setActive(true);
     },
     {"p:awake", "p:onEnable", "c:awake", "c:onEnable", "p:onDisable", "c:onDisable", "p:onEnable", "-- child on",
      "c:onEnable"}},
    {"AHandlerSwitchingAnotherTreeOffLeavesTheOuterWalkWhole",
     [](test::TestWorld& w) {
         GameObject& p = makeRecorded(w, "p");
         GameObject& a = makeRecordedChild(w, "a", p);
         makeRecordedChild(w, "b", p);
         makeRecordedChild(w, "c", p);
         GameObject& x = makeRecorded(w, "x");
         // The inner call runs first: x1 is created under x, then y under x1.
         makeRecordedChild(w, "y", makeRecordedChild(w, "x1", x));
         makeRecordedChild(w, "x2", x);
         Ref<GameObject> other(&x);
         a.getComponent<Recorder>()->onDisabled = [other](Recorder&) {
             // Runs while p's tree is still being switched off. The whole of x, with y ahead of
             // x2, goes off inside a's handler, and the outer walk must then still reach b and c.
             if (other) other->setActive(false);
         };
         gEvents.clear();
         p.setActive(false);
     },
     {"p:onDisable", "a:onDisable", "x:onDisable", "x1:onDisable", "y:onDisable", "x2:onDisable",
      "b:onDisable", "c:onDisable"}},
    {"AChildMovedAwayByAHandlerIsJudgedUnderItsNewParent",
     [](test::TestWorld& w) {
         GameObject& p = makeRecorded(w, "p");
         GameObject& a = makeRecordedChild(w, "a", p);
         GameObject& b = makeRecordedChild(w, "b", p);
         makeRecordedChild(w, "c", p);
         GameObject& x = makeRecorded(w, "x");
         a.getComponent<Recorder>()->onDisabled = [moved = Ref<GameObject>(&b),
                                                   to = Ref<GameObject>(&x)](Recorder&) {
             // At this point b has not been visited yet. Its new parent x is active, so b stays on
             // and logs nothing, neither now nor when p comes back, while c must not be skipped
             // because its sibling left.
             if (moved && to) moved->transform().setParent(&to->transform());
         };
         gEvents.clear();
         p.setActive(false);
         gEvents.push_back("-- back on");
         p.setActive(true);
     },
     {"p:onDisable", "a:onDisable", "c:onDisable", "-- back on", "p:onEnable", "a:onEnable", "c:onEnable"}},
    {"DestroyDuringUpdateStopsTheOthersAtOnce",
     [](test::TestWorld& w) {
         GameObject& a = makeRecorded(w, "a");
         GameObject& b = makeRecorded(w, "b");
         Ref<GameObject> target(&b);
         a.getComponent<Recorder>()->onUpdate = [target](Recorder&) {
             // b goes at once, between a's update and lateUpdate: it has started but never gets an
             // update. In the second frame the reference is empty, and the check keeps destroy()
             // from being called on nothing.
             if (target) destroy(*target);
         };
         w.step();
         w.step();
     },
     {"a:awake", "a:onEnable", "b:awake", "b:onEnable", "a:start", "b:start", "a:update", "b:onDisable",
      "b:onDestroy", "a:lateUpdate", "a:update", "a:lateUpdate"}},
    {"ObjectCreatedInUpdateStartsNextPhase",
     [](test::TestWorld& w) {
         GameObject& a = makeRecorded(w, "a");
         a.getComponent<Recorder>()->onUpdate = [&w](Recorder& self) {
             self.onUpdate = nullptr;
             makeRecorded(w, "n");
         };
         // A single frame shows it all: n wakes inside a's update, is started before the late
         // updates and takes part in them, but gets no update in the frame it was created.
         w.step();
     },
     {"a:awake", "a:onEnable", "a:start", "a:update", "n:awake", "n:onEnable", "n:start", "a:lateUpdate",
      "n:lateUpdate"}},
    {"InstantiateAwakesTheCopyOnly",
     [](test::TestWorld& w) {
         GameObject& original = makeRecorded(w, "t");
         original.setActive(false);
         gEvents.clear();
         // The copy of an inactive object is inactive too, so it wakes only when switched on. The
         // original stays off and adds nothing to the list.
         GameObject& copy = instantiate(original);
         copy.setActive(true);
     },
     {"t(Clone):awake", "t(Clone):onEnable"}},
    {"DestroyInactiveObjectSkipsOnDestroy",
     [](test::TestWorld& w) {
         GameObject& go = w.create("a");
         go.setActive(false);
         go.addComponent<Recorder>();
         // A component that never woke gets no onDestroy either. The frame afterwards gives any
         // delayed call the chance to show up.
         destroy(go);
         w.step();
     },
     {}},
    {"SceneChangeDestroysTheOldSceneAndTellsTheNewOne",
     [](test::TestWorld& w) {
         makeRecorded(w, "old");
         GameObject& keep = makeRecorded(w, "keep");
         // Takes the object out of the old scene's fate, so only "old" is destroyed by the unload.
         w.engine().dontDestroyOnLoad(keep);
         w.step();
         gEvents.clear();
         const int next = w.engine().createScene("Next", 7);
         // Creating a scene does not make it the active one, so this is still the old scene. Read
         // after setActiveScene(), it would name the new scene and the wrong one would be
         // unloaded.
         const int previous = w.engine().activeScene().handle;
         w.engine().setActiveScene(next);
         w.engine().unloadScene(previous);
         w.engine().broadcastLevelLoaded(7);
         w.step();
     },
     {"old:onDisable", "old:onDestroy", "keep:onLevelWasLoaded 7", "keep:update", "keep:lateUpdate"}},
};

// The last argument names each test after its case instead of its index. The prefix also keeps
// this suite, Engine/MomentOrder, apart from the plain MomentOrder tests below.
INSTANTIATE_TEST_SUITE_P(Engine, MomentOrder, ::testing::ValuesIn(kMomentCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MomentOrder, RemovedComponentIsGoneForGetComponentAtOnce) {
    test::TestWorld world;
    GameObject& go = world.create("a");
    Recorder& r = go.addComponent<Recorder>();
    Ref<Recorder> ref(&r);
    // Look-ups and references must miss the component straight away; the object's own component
    // list is only checked after a frame has passed.
    destroy(r);
    EXPECT_EQ(go.getComponent<Recorder>(), nullptr);
    EXPECT_FALSE(ref);
    world.step();
    EXPECT_TRUE(go.components().empty());
}

class Physical : public Component {
public:
    // Has to be set before the first frame, as both moments write through it unchecked.
    std::vector<std::string>* log = nullptr;
    void fixedUpdate() override { log->push_back("fixed@" + std::to_string(Time::frameCount())); }
    void update() override { log->push_back("update@" + std::to_string(Time::frameCount())); }
};

TEST(MomentOrder, FixedStepsFollowScaledTime) {
    test::TestWorld::Options o;
    o.frameStep = 0.03f;
    o.fixedStep = 0.02f;
    test::TestWorld world(o);
    std::vector<std::string> log;
    world.create("p").addComponent<Physical>().log = &log;
    // The first frame uses 0.02 s of its 0.03 s and carries 0.01 s over, which makes 0.04 s and so
    // two steps in the second.
    world.runFrames(2);
    // 0.03 s holds one 0.02 s step; 0.06 s holds three.
    EXPECT_EQ(log, (std::vector<std::string>{"fixed@1", "update@1", "fixed@2", "fixed@2", "update@2"}));
    log.clear();
    // With time standing still no fixed step falls due, yet frames are still counted and updates
    // still run.
    Time::setTimeScale(0);
    world.runFrames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"update@3", "update@4", "update@5"}));
}

}  // namespace
}  // namespace bs
