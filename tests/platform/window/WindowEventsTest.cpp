/*
 * Feeds hand-made SDL events to an open window and checks what the engine then reports: pause
 * state, keys, pointer, touches and screen size. A test builds events with the static helpers and
 * gives them to push(), which queues them, polls the window once and steps the world, so Input,
 * Application and Screen can be read straight after. The event filter set in SetUp admits window
 * and mouse events only when they carry kPushed, so whoever builds one must set that id. Without
 * BROADSIDE_DISPLAY_TESTS or a working video driver the tests skip.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/window/Window.h"
#include "support/TestWorld.h"

namespace {

using namespace bs;

// Records the application notifications it hears.
class Listener : public Component {
public:
    std::vector<std::string> heard;
    void onApplicationPause(bool paused) override { heard.push_back(paused ? "pause" : "resume"); }
    void onApplicationFocus(bool focused) override { heard.push_back(focused ? "focus" : "blur"); }
};

// Window events the test pushes carry this window id; the display's own window and mouse events
// (focus moving between the windows of tests running side by side, a pointer another test warps) are
// dropped, so only the test's events count.
constexpr Uint32 kPushed = 0xFEED;

// SDL runs this before an event enters the queue, and a return of 0 drops the event. Keys,
// controller, finger and quit events reach the default branch and pass whatever their source,
// which is why their builders leave the window id at 0. A mouse motion left at id 0 would vanish
// here.
int onlyPushedWindowEvents(void*, SDL_Event* e) {
    switch (e->type) {
        case SDL_WINDOWEVENT: return e->window.windowID == kPushed;
        case SDL_MOUSEMOTION: return e->motion.windowID == kPushed;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: return e->button.windowID == kPushed;
        default: return 1;
    }
}

// Events pushed into SDL's queue as the system would deliver them, read by the window's poll.
class WindowEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("BROADSIDE_DISPLAY_TESTS")) GTEST_SKIP() << "set BROADSIDE_DISPLAY_TESTS=1 to run display tests";
        std::string error;
        Window::Options o;
        o.vsync = false;
        window = Window::open(o, error);
        // The offscreen driver is tried only when the environment names no driver, so an explicit
        // choice is kept. The variable stays set for the rest of the process, so later fixtures go
        // straight to offscreen.
        if (!window && !std::getenv("SDL_VIDEODRIVER")) {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            window = Window::open(o, error);
        }
        if (!window) GTEST_SKIP() << "no video driver works here: " << error;
        SDL_SetEventFilter(onlyPushedWindowEvents, nullptr);
        world.emplace();
        // Whatever the display sent on its own (the first focus, exposure) is handled before the test.
        for (int i = 0; i < 5; ++i) window->pollEvents(world->engine(), nullptr);
        // A window opened on a busy display may start without the focus; every test starts focused.
        SDL_Event focus = windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        SDL_PushEvent(&focus);
        window->pollEvents(world->engine(), nullptr);
        // Created after the focus event has been polled. The pause test compares the whole of
        // heard, so an extra entry from the setup would fail it.
        listener = &world->create("Listener").addComponent<Listener>();
        world->step();
    }
    // Also runs after a skip in SetUp, when world and window may still be empty; both resets then
    // do nothing. The filter is process-wide SDL state, and leaving it in place would go on
    // dropping the display's own events in later tests.
    void TearDown() override {
        SDL_SetEventFilter(nullptr, nullptr);
        world.reset();
        window.reset();
    }

    // The single step after the poll matters: getKeyDown is true for one frame, so callers must
    // read it before pushing again. The returned flags describe this one poll. An empty list still
    // polls and steps, which lets a held stick go on acting.
    Window::PollResult push(std::vector<SDL_Event> events) {
        for (SDL_Event& e : events) SDL_PushEvent(&e);
        const Window::PollResult r = window->pollEvents(world->engine(), nullptr);
        world->step();
        return r;
    }
    static SDL_Event windowEvent(Uint8 kind) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = kind;
        e.window.windowID = kPushed;
        return e;
    }
    // Fills in only the keycode; the scancode stays 0, so these tests rely on the window telling
    // keys apart by sym.
    static SDL_Event key(SDL_Keycode sym, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = sym;
        return e;
    }
    static SDL_Event padButton(Uint8 button, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.button = button;
        return e;
    }
    // SDL gives finger positions as fractions of the window, 0 to 1 from the top left, not as
    // pixels. The id tells fingers apart and must stay the same from down to up.
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }

    std::unique_ptr<Window> window;
    std::optional<test::TestWorld> world;
    // Owned by the world's object, so it dangles once the world is reset.
    Listener* listener = nullptr;
};

TEST_F(WindowEventsTest, LosingTheFocusPausesOnceAndGettingItBackResumes) {
    const Window::PollResult lost = push({windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)});
    EXPECT_TRUE(lost.focusLost);
    EXPECT_TRUE(Application::isPaused());
    // Minimised while unfocused: still one pause.
    push({windowEvent(SDL_WINDOWEVENT_MINIMIZED)});
    push({windowEvent(SDL_WINDOWEVENT_RESTORED)});
    EXPECT_TRUE(Application::isPaused()) << "restored but not yet focused";
    const Window::PollResult back = push({windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)});
    EXPECT_FALSE(back.focusLost);
    EXPECT_FALSE(Application::isPaused());
    // Order counts: blur comes before pause, focus before resume. Minimising and restoring add no
    // entry, so four remain from four pushes.
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"blur", "pause", "focus", "resume"}));
}

TEST_F(WindowEventsTest, KeysHeldWhenTheFocusLeavesAreReleased) {
    push({key(SDLK_LEFT, true)});
    EXPECT_TRUE(Input::getKey(KeyCode::LeftArrow));
    push({windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)});
    // push() has already stepped once after the loss; the key must still read as up a frame later.
    world->step();
    EXPECT_FALSE(Input::getKey(KeyCode::LeftArrow)) << "no ship keeps turning while the player is away";
}

TEST_F(WindowEventsTest, EscapeIsAKeyAndOnlyClosingTheWindowQuits) {
    const Window::PollResult esc = push({key(SDLK_ESCAPE, true)});
    EXPECT_FALSE(esc.closeRequested);
    EXPECT_TRUE(Input::getKeyDown(KeyCode::Escape));
    push({key(SDLK_ESCAPE, false)});
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_TRUE(push({quit}).closeRequested);
}

TEST_F(WindowEventsTest, GamepadButtonsAreKeysAndItsBackAndStartAreEscape) {
    struct Case {
        Uint8 button;
        KeyCode key;
    };
    for (const Case& c : {Case{SDL_CONTROLLER_BUTTON_START, KeyCode::Escape}, Case{SDL_CONTROLLER_BUTTON_BACK, KeyCode::Escape},
                          Case{SDL_CONTROLLER_BUTTON_DPAD_LEFT, KeyCode::LeftArrow},
                          Case{SDL_CONTROLLER_BUTTON_B, KeyCode::JoystickButton1}}) {
        SCOPED_TRACE(static_cast<int>(c.button));
        // Start and Back share Escape, so the release that ends a round is needed before the next
        // press can count as a fresh key-down.
        push({padButton(c.button, true)});
        EXPECT_TRUE(Input::getKeyDown(c.key));
        push({padButton(c.button, false)});
        EXPECT_FALSE(Input::getKey(c.key));
    }
    push({padButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true)});
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Horizontal"), 1.f) << "the d-pad steers like the arrows";
    push({padButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false)});
}

TEST_F(WindowEventsTest, TheRightStickMovesThePointerAndAPressesIt) {
    SDL_Event mouse{};
    mouse.type = SDL_MOUSEMOTION;
    mouse.motion.windowID = kPushed;
    mouse.motion.x = 100;
    mouse.motion.y = 100;
    push({mouse});
    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_RIGHTX;
    // Full deflection of the signed 16-bit axis. No further axis event follows while the stick is
    // held, so the travel below comes from polling alone.
    axis.caxis.value = 32767;
    push({axis});
    // Read after the push that tilts the stick, so movement made in that poll is not counted.
    const float before = Input::pointerPosition().x;
    // Held to the right for a moment, the pointer travels right and stays inside the window.
    for (int i = 0; i < 5; ++i) {
        // Real time has to pass: five rounds give at least 100 ms, in which the pointer must cover
        // more than 20 pixels.
        SDL_Delay(20);
        push({});
    }
    const float after = Input::pointerPosition().x;
    EXPECT_GT(after, before + 20.f);
    EXPECT_LE(after, static_cast<float>(window->drawableWidth()));
    // The stick is centred before the press so that the pointer rests. It may still drift between
    // reading after and this poll, hence the tolerance of 40 pixels.
    axis.caxis.value = 0;
    push({axis});
    push({padButton(SDL_CONTROLLER_BUTTON_A, true)});
    EXPECT_TRUE(Input::pointerHeld());
    EXPECT_NEAR(Input::pointerPosition().x, after, 40.f) << "pressed where the pointer went";
    push({padButton(SDL_CONTROLLER_BUTTON_A, false)});
    EXPECT_FALSE(Input::pointerHeld());
}

TEST_F(WindowEventsTest, TheFirstFingerIsThePointerAndTheOthersAreTouches) {
    const float w = static_cast<float>(window->drawableWidth()), h = static_cast<float>(window->drawableHeight());
    push({finger(SDL_FINGERDOWN, 11, 0.25f, 0.75f)});
    EXPECT_TRUE(Input::pointerHeld());
    EXPECT_NEAR(Input::pointerPosition().x, 0.25f * w, 1.f);
    // 0.75 from the top is 1 - 0.75 = 0.25 from the bottom, so a window 720 high gives 180.
    EXPECT_NEAR(Input::pointerPosition().y, 0.25f * h, 1.f) << "y counts from the bottom";
    push({finger(SDL_FINGERDOWN, 12, 0.9f, 0.1f)});
    // The finger that drives the pointer is not listed, so two fingers down make one touch.
    ASSERT_EQ(Input::touches().size(), 1u);
    EXPECT_EQ(Input::touches()[0].id, 12);
    EXPECT_NEAR(Input::touches()[0].position.x, 0.9f * w, 1.f);
    EXPECT_NEAR(Input::touches()[0].position.y, 0.9f * h, 1.f);
    EXPECT_TRUE(Input::pointerHeld()) << "the second finger leaves the pointer alone";
    push({finger(SDL_FINGERUP, 11, 0.25f, 0.75f)});
    EXPECT_FALSE(Input::pointerHeld());
    EXPECT_EQ(Input::touches().size(), 1u) << "the second finger is still down";
    // Garbage coordinates are dropped.
    push({finger(SDL_FINGERMOTION, 12, std::nanf(""), 0.5f)});
    // The touch keeps its last good position, 0.9 of the width, instead of taking the NaN.
    EXPECT_NEAR(Input::touches()[0].position.x, 0.9f * w, 1.f);
    push({finger(SDL_FINGERUP, 12, 0.9f, 0.1f)});
}

TEST_F(WindowEventsTest, TheClipboardTakesSharedText) {
    if (window->videoDriver() == "offscreen") GTEST_SKIP() << "the offscreen driver has no clipboard";
    EXPECT_TRUE(Window::setClipboardText("Broadside: level 3 won"));
    EXPECT_EQ(Window::clipboardText(), "Broadside: level 3 won");
    // Multi-byte UTF-8 must come back unchanged, and it replaces the earlier text.
    EXPECT_TRUE(Window::setClipboardText("Флот потоплен"));
    EXPECT_EQ(Window::clipboardText(), "Флот потоплен");
}

TEST_F(WindowEventsTest, ResizingTheWindowResizesTheScreen) {
    window->setSize(700, 500);
    // SDL's own size event carries the real window id and is dropped by the filter, so the change
    // has to be announced by hand.
    push({windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED)});
    EXPECT_EQ(Screen::width(), window->drawableWidth());
    EXPECT_EQ(Screen::height(), window->drawableHeight());
    // setSize counts window units and Screen counts pixels. At a scale of 1.25, 700 units become
    // 875 pixels; the added 0.5 rounds to the nearest.
    EXPECT_EQ(Screen::width(), static_cast<int>(700 * window->pixelScale() + 0.5f));
}

}  // namespace
