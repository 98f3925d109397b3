/*
 * Checks the order in which graphics are drawn by replaying small scripts of scene edits and
 * comparing Ui::graphicsInDrawOrder() with two references. One is a hand-written list of names;
 * the other is a deliberately plain walk over the whole world, done by the fixture itself. Each
 * script step creates an object with an Image or changes one created earlier, which is found again
 * by name in a shared map. The draw order is read straight after the last step, with no frame in
 * between, so edits must show at once. A second test reads the visit counter to check that the
 * cost depends on canvases, not on world size.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Ui.h"
#include "support/TestWorld.h"

namespace bs {
namespace {

// Canvas and Plain create a new object; the others need a name that an earlier step created.
// Destroy removes the whole object, while DestroyCanvas removes only the component and leaves the
// object and its children in place.
enum class Op { Canvas, Plain, AddCanvas, Disable, Enable, Deactivate, Activate, Destroy, DestroyCanvas };

struct Step {
    // The defaults let a step such as {Op::Canvas, "A"} mean sorting order 0 and no parent.
    Step(Op o, std::string n, int ord = 0, std::string p = {})
        : op(o), name(std::move(n)), order(ord), parent(std::move(p)) {}
    Op op;
    std::string name;
    int order;
    std::string parent;
};

struct OrderCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> drawn;
};

class CanvasDrawOrderTest : public ::testing::Test {
protected:
    // The parent must have been created by an earlier step, since at() throws for an unknown name.
    // Every object gets an Image, so whatever is drawn leaves its name in the result.
    GameObject& object(const std::string& name, const std::string& parent) {
        Transform* p = parent.empty() ? nullptr : &objects.at(parent)->transform();
        GameObject& go = world.engine().createGameObject(name, p);
        go.addComponent<RectTransform>();
        go.addComponent<Image>();
        // The map does not own the object, and its entry stays after a Destroy step, so a
        // destroyed name must not be used again before it is recreated.
        objects[name] = &go;
        return go;
    }
    void run(const Step& s) {
        switch (s.op) {
            case Op::Canvas: object(s.name, s.parent).addComponent<Canvas>().sortingOrder = s.order; break;
            case Op::Plain: object(s.name, s.parent); break;
            case Op::AddCanvas: objects.at(s.name)->addComponent<Canvas>().sortingOrder = s.order; break;
            case Op::Disable: objects.at(s.name)->getComponent<Canvas>()->setEnabled(false); break;
            case Op::Enable: objects.at(s.name)->getComponent<Canvas>()->setEnabled(true); break;
            case Op::Deactivate: objects.at(s.name)->setActive(false); break;
            case Op::Activate: objects.at(s.name)->setActive(true); break;
            case Op::Destroy: world.engine().destroy(*objects.at(s.name)); break;
            case Op::DestroyCanvas: world.engine().destroy(*objects.at(s.name)->getComponent<Canvas>()); break;
        }
    }
    static std::vector<std::string> names(const std::vector<Graphic*>& graphics) {
        std::vector<std::string> out;
        for (const Graphic* g : graphics) out.push_back(g->gameObject().name());
        return out;
    }
    // The draw order as a walk over every object of the world finds it.
    std::vector<std::string> walkedOrder() {
        std::vector<Canvas*> roots;
        for (Canvas* c : world.engine().findObjectsOfType<Canvas>())
            if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
        // A stable sort keeps canvases of equal order in the sequence findObjectsOfType returned
        // them, so ties are not shuffled.
        std::stable_sort(roots.begin(), roots.end(),
                         [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
        std::vector<std::string> out;
        for (const Canvas* c : roots) {
            // Depth-first walk with an explicit stack, a parent before its children. For Outer
            // with children Panel (holding Inner) and Tail, it yields Outer, Panel, Inner, Tail.
            std::vector<const Transform*> todo{&c->transform()};
            while (!todo.empty()) {
                const Transform* t = todo.back();
                todo.pop_back();
                const GameObject& go = t->gameObject();
                // Skipping here also drops the whole subtree, because the children are never
                // pushed. A disabled Image, by contrast, hides only itself.
                if (!go.activeInHierarchy()) continue;
                if (const Image* i = go.getComponent<Image>(); i && i->isActiveAndEnabled()) out.push_back(go.name());
                const auto& kids = t->children();
                // Pushed in reverse so that the first child is on top of the stack and is visited
                // first.
                for (auto it = kids.rbegin(); it != kids.rend(); ++it) todo.push_back(*it);
            }
        }
        return out;
    }

    test::TestWorld world;
    std::map<std::string, GameObject*> objects;
};

TEST_F(CanvasDrawOrderTest, KeepsTheOrderOfAWalkOverTheWorld) {
    // Orders 5, -1, 5 for A, B, C give B, A, C: the lowest first, then the tie by creation.
    // Inner's order of 10 counts only once Outer's canvas is gone and Inner is a root, which puts
    // it after Other with 1.
    const std::vector<OrderCase> cases = {
        {"equal orders draw in creation order",
         {{Op::Canvas, "A"}, {Op::Canvas, "B"}, {Op::Canvas, "C"}},
         {"A", "B", "C"}},
        {"sorting order first, then creation",
         {{Op::Canvas, "A", 5}, {Op::Canvas, "B", -1}, {Op::Canvas, "C", 5}},
         {"B", "A", "C"}},
        {"a re-enabled canvas keeps its place",
         {{Op::Canvas, "A"}, {Op::Canvas, "B"}, {Op::Canvas, "C"}, {Op::Disable, "A"}, {Op::Enable, "A"}},
         {"A", "B", "C"}},
        {"a reactivated object keeps its place",
         {{Op::Canvas, "A"}, {Op::Canvas, "B"}, {Op::Canvas, "C"}, {Op::Deactivate, "B"}, {Op::Activate, "B"}},
         {"A", "B", "C"}},
        {"disabled, inactive and destroyed canvases draw nothing",
         {{Op::Canvas, "A"}, {Op::Canvas, "B"}, {Op::Canvas, "C"}, {Op::Canvas, "D"}, {Op::Disable, "B"},
          {Op::Destroy, "C"}, {Op::Deactivate, "D"}},
         {"A"}},
        {"a canvas made after one was destroyed goes last",
         {{Op::Canvas, "A"}, {Op::Canvas, "B"}, {Op::Destroy, "A"}, {Op::Canvas, "C"}},
         {"B", "C"}},
        {"a nested canvas draws inside its root whatever its order",
         {{Op::Canvas, "Outer"}, {Op::Plain, "Panel", 0, "Outer"}, {Op::Canvas, "Inner", -10, "Panel"},
          {Op::Plain, "Tail", 0, "Outer"}, {Op::Canvas, "Other", 1}},
         {"Outer", "Panel", "Inner", "Tail", "Other"}},
        {"nothing of a disabled root draws, nested canvases included",
         {{Op::Canvas, "Outer"}, {Op::Canvas, "Inner", 0, "Outer"}, {Op::Canvas, "Other", 1}, {Op::Disable, "Outer"}},
         {"Other"}},
        {"a nested canvas becomes a root when the outer canvas goes",
         {{Op::Canvas, "Outer"}, {Op::Canvas, "Inner", 10, "Outer"}, {Op::Canvas, "Other", 1},
          {Op::DestroyCanvas, "Outer"}},
         {"Other", "Inner"}},
        {"a canvas added to an older object draws by the object's age",
         {{Op::Plain, "Old"}, {Op::Canvas, "New"}, {Op::AddCanvas, "Old"}},
         {"Old", "New"}},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Step& s : c.steps) run(s);
        EXPECT_EQ(names(Ui::graphicsInDrawOrder()), c.drawn);
        // The second comparison guards the hand-written list too: both must agree with the same
        // result.
        EXPECT_EQ(names(Ui::graphicsInDrawOrder()), walkedOrder());
        // All cases share one world, so each must leave it empty. The map is cleared because its
        // pointers refer to destroyed objects, and the last check shows that no canvas leaks into
        // the next case.
        world.engine().destroyImmediateAll();
        world.step();
        objects.clear();
        EXPECT_TRUE(Ui::graphicsInDrawOrder().empty());
    }
}

TEST_F(CanvasDrawOrderTest, ThePerFrameWalkVisitsOnlyTheCanvases) {
    run({Op::Canvas, "Hud", 2});
    run({Op::Plain, "Health", 0, "Hud"});
    run({Op::Plain, "Score", 0, "Hud"});
    run({Op::Canvas, "Menu", 1});
    run({Op::Canvas, "Popup", 0, "Menu"});
    run({Op::Canvas, "Off", 3});
    run({Op::Disable, "Off"});
    // Menu (1) comes before Hud (2), and Popup stays inside Menu although its own order is 0. Off
    // contributes nothing.
    const std::vector<std::string> expected = {"Menu", "Popup", "Hud", "Health", "Score"};
    EXPECT_EQ(names(Ui::graphicsInDrawOrder()), expected);
    // Three enabled canvases, and the five objects under the two roots.
    EXPECT_EQ(Ui::objectsVisitedByLastWalk(), 8u);

    for (int i = 0; i < 5000; ++i) {
        GameObject& isle = world.engine().createGameObject("Isle" + std::to_string(i));
        // Half of the 5000 objects carry an Image but have no canvas above them, so they must
        // neither be drawn nor raise the count.
        if (i % 2) isle.addComponent<Image>();
    }
    world.step();
    EXPECT_EQ(names(Ui::graphicsInDrawOrder()), expected);
    EXPECT_EQ(Ui::objectsVisitedByLastWalk(), 8u);
}

}  // namespace
}  // namespace bs
