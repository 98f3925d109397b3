/*
 * Tests that the engine's frames drive the GUI pass. Components created in a TestWorld draw in
 * onGui while step or runFrames runs, on a screen whose size comes from the function given to
 * install. The tests set the pointer between steps and then look at the component and at the
 * widgets of the last pass.
 */
#include "platform/gui/GuiModule.h"

#include <memory>
#include <stdexcept>

#include <gtest/gtest.h>

#include "platform/gui/GUI.h"
#include "platform/gui/GUILayout.h"
#include "support/TestWorld.h"

namespace bs::test {
namespace {

class PanelButton : public Component {
public:
    void onGui() override {
        if (GUI::button({10, 10, 100, 40}, "Press")) ++clicks;
    }
    int clicks = 0;
};

class Faulty : public Component {
public:
    // Leaves an area, a row and a scroll view open when it throws, so the layout state needs
    // closing from outside.
    void onGui() override {
        GUILayout::beginArea({300, 300, 100, 100});
        GUILayout::beginHorizontal();
        GUILayout::beginScrollView({0, 0});
        throw std::runtime_error("drawing failed");
    }
};

class GuiModuleTest : public ::testing::Test {
protected:
    GuiModuleTest() : gui(GuiModule::install(world.engine(), [] { return Vec2(640, 480); })) {}
    // Declared before gui, since members are initialized in this order and install needs the
    // engine.
    TestWorld world;
    GuiModule& gui;
};

TEST_F(GuiModuleTest, ComponentsDrawInTheFramesGuiPassAndGetClicks) {
    PanelButton& panel = world.create("Panel").addComponent<PanelButton>();
    world.runFrames(2);
    ASSERT_NE(gui.context().findWidget(GuiWidgetKind::Button, "Press"), nullptr);
    EXPECT_EQ(gui.context().screenSize(), Vec2(640, 480));

    // The point lies inside the button, x 10 to 110 and y 10 to 50. Press and release get a step
    // each and together make one click.
    gui.context().setPointer({50, 30}, true);
    world.step();
    gui.context().setPointer({50, 30}, false);
    world.step();
    EXPECT_EQ(panel.clicks, 1);

    panel.setEnabled(false);
    world.step();
    EXPECT_EQ(gui.context().findWidget(GuiWidgetKind::Button, "Press"), nullptr);
}

TEST_F(GuiModuleTest, AComponentThatThrowsMidLayoutDoesNotBreakThePass) {
    LogCapture log;
    PanelButton& panel = world.create("Panel").addComponent<PanelButton>();
    world.create("Bad").addComponent<Faulty>();
    world.runFrames(3);
    EXPECT_TRUE(log.contains("drawing failed"));
    EXPECT_TRUE(log.contains("left open in onGui"))
        << "the end of the failed component's call closes what it opened";
    ASSERT_NE(gui.context().drawData(), nullptr);
    gui.context().setPointer({50, 30}, true);
    world.step();
    gui.context().setPointer({50, 30}, false);
    world.step();
    EXPECT_EQ(panel.clicks, 1);
}

}  // namespace
}  // namespace bs::test
