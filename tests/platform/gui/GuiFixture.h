/*
 * Base for GUI tests that need no window. A test hands its drawing code to pass, settle or
 * pointerPass, which run it between beginPass and endPass, and then looks up what was drawn
 * through widget or widgets. Error messages logged between SetUp and TearDown collect in errors,
 * so that a test can check them too.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/gui/GUI.h"
#include "platform/gui/GUILayout.h"
#include "platform/gui/GuiContext.h"

namespace bs::test {

// A headless GUI context, a draw function run once per pass, and the errors logged meanwhile.
class GuiFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;

    void SetUp() override {
        echo_ = Log::echoToStderr();
        Log::setEchoToStderr(false);
        Log::messageReceived().subscribe(this, 0,
                                         [this](const std::string& m, const std::string&, LogType t) {
                                             if (t == LogType::Error) errors.push_back(m);
                                         });
    }
    void TearDown() override {
        // The handler captures this, so it has to go before the fixture does. The owner and number
        // must be the pair given to subscribe.
        Log::messageReceived().unsubscribe(this, 0);
        Log::setEchoToStderr(echo_);
    }

    void pass(const std::function<void()>& draw, int width = kWidth, int height = kHeight) {
        gui.beginPass(width, height, 1.f / 60);
        draw();
        gui.endPass();
    }
    // Enough passes for hovering to have history and for the layout to settle.
    void settle(const std::function<void()>& draw, int width = kWidth, int height = kHeight) {
        pass(draw, width, height);
        pass(draw, width, height);
    }
    void pointerPass(Vec2 at, bool down, const std::function<void()>& draw) {
        gui.setPointer(at, down);
        pass(draw);
    }
    // A missing widget is a non-fatal failure: the caller gets a default record, static so that
    // the reference stays valid, and the test runs on instead of dereferencing null.
    const GuiWidgetRecord& widget(GuiWidgetKind kind, const std::string& text) {
        const GuiWidgetRecord* r = gui.findWidget(kind, text);
        if (!r) {
            ADD_FAILURE() << "no " << guiWidgetKindName(kind) << " \"" << text << "\" in the last pass";
            static const GuiWidgetRecord none;
            return none;
        }
        return *r;
    }
    // Copies the records, so the result stays usable over later passes.
    std::vector<GuiWidgetRecord> widgets(GuiWidgetKind kind) const {
        std::vector<GuiWidgetRecord> out;
        for (const GuiWidgetRecord& r : gui.lastPassWidgets())
            if (r.kind == kind) out.push_back(r);
        return out;
    }

    // A style without margins or padding, so expected rectangles are plain arithmetic.
    static GuiStyle flat(const GuiStyle& base, bool stretch) {
        GuiStyle s = base;
        s.margin = {};
        s.padding = {};
        s.stretchWidth = stretch;
        return s;
    }

    GuiContext gui;
    std::vector<std::string> errors;

private:
    bool echo_ = true;
};

}  // namespace bs::test
