/*
 * Opens an SDL window with an OpenGL 3.3 core context and turns SDL's events into engine input.
 * open() gathers the resources in an Impl whose destructor undoes a half-finished start, then
 * pollEvents() is called repeatedly to pass keys, pointer, touches, size, focus and pause on to
 * the engine. Mouse, first finger and gamepad all drive one pointer through setPointer() and share
 * pointerDown. SDL reports the mouse in window units while Screen, Input and the GUI work in
 * drawable pixels, so positions are scaled on the way.
 */
#include "platform/window/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/gui/GuiContext.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/CanvasScaler.h"

namespace bs {
namespace {

// Keys without a counterpart give KeyCode::None, which pollEvents() drops.
KeyCode keyOf(SDL_Keycode sym) {
    switch (sym) {
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_INSERT: return KeyCode::Insert;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        case SDLK_PAGEUP: return KeyCode::PageUp;
        case SDLK_PAGEDOWN: return KeyCode::PageDown;
        default: break;
    }
    // Both sets number these keys in a row, so the offset carries over: F3 is F1 plus 2.
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sym - SDLK_F1));
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (sym - SDLK_KP_1));
    // SDL numbers the keypad from 1 to 9 and puts 0 after 9, so 0 cannot share the range above.
    if (sym == SDLK_KP_0) return KeyCode::Keypad0;
    // Below 128 the SDL key codes are the characters, as the engine's key codes are.
    if (sym > 0 && sym < 128) return static_cast<KeyCode>(sym);
    return KeyCode::None;
}

}  // namespace

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    SDL_GameController* pad = nullptr;
    // Time of the last elapsedSeconds() call, or of opening the window.
    Uint64 lastCounter = 0;
    bool minimised = false;
    bool pointerDown = false;
    // Has a meaning only while fingerActive is set.
    SDL_FingerID finger = -1;
    bool fingerActive = false;
    bool focused = true;
    bool paused = false;
    // The right stick moves the pointer and the A button presses it, so a gamepad reaches every button.
    Vec2 rightStick{0.f};
    // Last known pointer position in window units; a negative x means none is known yet, and the
    // mouse position is then asked for.
    Vec2 cursor{-1.f};
    // Last state of the A button, so that only a change presses or releases the pointer.
    bool padPressing = false;
    // A clock apart from lastCounter, because elapsedSeconds() restarts that one for its own
    // caller. Zero means moveCursor() has not run yet.
    Uint64 cursorCounter = 0;

    // Runs in the reverse order of creation: the context goes before its window, and the
    // subsystems last, since the other calls need them. The null checks let it run after a start
    // that failed part of the way.
    ~Impl() {
        if (pad) SDL_GameControllerClose(pad);
        if (gl) SDL_GL_DeleteContext(gl);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
    }

    // Only one gamepad is used at a time: further ones are ignored while it is open. `index` is
    // SDL's device index, which is not the instance id that a removal reports.
    void openPad(int index) {
        if (pad || !SDL_IsGameController(index)) return;
        pad = SDL_GameControllerOpen(index);
        if (pad) Log::info(std::string("gamepad connected: ") + SDL_GameControllerName(pad));
    }

    // Window units to drawable pixels, per axis.
    Vec2 scale() const {
        int w = 0, h = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(window, &w, &h);
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        // An 800 unit wide window with 1600 pixels gives 2. A size of zero gives 1, so nothing is
        // divided by zero.
        return {w > 0 ? static_cast<float>(dw) / static_cast<float>(w) : 1.f,
                h > 0 ? static_cast<float>(dh) / static_cast<float>(h) : 1.f};
    }

    // (x, y) in window units from the top left.
    void setPointer(GuiContext* gui, float x, float y, bool down) {
        int dw = 0, dh = 0;
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        const Vec2 k = scale();
        const Vec2 px{x * k.x, y * k.y};
        // Input counts y from the bottom and the GUI from the top. With 1200 pixels of height and
        // a scale of 2, y = 100 becomes 200 for the GUI and 1000 for Input.
        Input::setPointerPosition(Vec2(px.x, static_cast<float>(dh) - px.y));
        Input::setPointerDown(down);
        if (gui) gui->setPointer(px, down);
    }

    // Moves the pointer by the right stick's tilt and the time since the last call. It has to run
    // on every poll, since a stick held still sends no events.
    void moveCursor(GuiContext* gui) {
        const Uint64 now = SDL_GetPerformanceCounter();
        const double dt = cursorCounter ? static_cast<double>(now - cursorCounter) / static_cast<double>(SDL_GetPerformanceFrequency()) : 0.0;
        // Updated before the dead zone check, so time spent with the stick at rest does not add up
        // to a jump.
        cursorCounter = now;
        const float length = glm::length(rightStick);
        if (length < 0.2f || dt <= 0.0) return;
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (cursor.x < 0.f) {
            int mx = 0, my = 0;
            SDL_GetMouseState(&mx, &my);
            cursor = {static_cast<float>(mx), static_cast<float>(my)};
        }
        // Across the window's height in about a second at full tilt.
        const float speed = static_cast<float>(h) * (length - 0.2f) / 0.8f;
        // At a tilt of 0.6 in a window 720 units high, the speed is 720 * 0.4 / 0.8 = 360 units a
        // second. Capping the step at 0.1 seconds keeps a long stall from flinging the pointer
        // across the window.
        cursor += rightStick / length * speed * static_cast<float>(std::min(dt, 0.1));
        // Stays on the last unit inside the window, and never below zero, which would read as an
        // unknown position.
        cursor = glm::clamp(cursor, Vec2(0.f), Vec2(static_cast<float>(w - 1), static_cast<float>(h - 1)));
        // Brings the visible system cursor along; the call after it reports the new position at
        // once instead of waiting for SDL's motion event.
        SDL_WarpMouseInWindow(window, static_cast<int>(cursor.x), static_cast<int>(cursor.y));
        setPointer(gui, cursor.x, cursor.y, pointerDown);
    }

    // Lets go of every key and the pointer as if the user had released them. A finger still on the
    // screen stops being the pointer, and its further movement counts as a touch.
    void releaseHeldInput() {
        for (int k = 1; k < kKeyCodeCount; ++k) Input::setKey(static_cast<KeyCode>(k), false);
        if (pointerDown) {
            pointerDown = false;
            Input::setPointerDown(false);
        }
        fingerActive = false;
    }

    // Paused while unfocused or minimised; the engine hears each change once.
    void updatePause(Engine& engine) {
        // The two causes overlap: minimising an unfocused window changes nothing, and the engine
        // resumes only when both have ended.
        const bool want = minimised || !focused;
        if (want == paused) return;
        paused = want;
        engine.notifyPause(paused);
    }
};

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// The scale is shared state that outlives the window, so it goes back to 1. After this body impl_
// is destroyed, which closes the gamepad, context and window.
Window::~Window() {
    CanvasScaler::setDevicePixelScale(1.f);
}

// Returns null with the reason in `error` when the window or its context cannot be had. Missing
// gamepad support or vsync only logs a warning.
std::unique_ptr<Window> Window::open(const Options& options, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no video driver: ") + SDL_GetError();
        return nullptr;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    // SDL can settle for its offscreen driver when there is no display. That counts as a failure
    // unless the options allow it or the environment asks for that driver by name.
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (driver && std::strcmp(driver, "offscreen") == 0 && !options.allowOffscreen &&
        !(asked && std::strcmp(asked, "offscreen") == 0)) {
        // Undone by hand because no Impl exists yet; after the next step its destructor does this
        // on each early return.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = "no display (only SDL's offscreen driver is available)";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::warning(std::string("gamepads unavailable: ") + SDL_GetError());
    // These must be set before the window is created, as SDL chooses its pixel format from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // High DPI lets the drawable have more pixels than the window has units, which is why scale()
    // exists.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    options.width, options.height, flags);
    if (!impl->window) {
        error = std::string("cannot create the window: ") + SDL_GetError();
        return nullptr;
    }
    impl->gl = SDL_GL_CreateContext(impl->window);
    if (!impl->gl) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(impl->window, impl->gl);
    // epoxy needs a current context to answer, and gives 33 for version 3.3. A driver offering 21
    // is reported as 2.1.
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is needed, the driver offers " + std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10);
        return nullptr;
    }
    if (SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) != 0 && options.vsync)
        Log::warning(std::string("vsync unavailable: ") + SDL_GetError());
    // Takes the first gamepad that is already plugged in; later ones arrive as events.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) impl->openPad(i);
    // Started last, so the first elapsedSeconds() does not include the time taken to open the
    // window.
    impl->lastCounter = SDL_GetPerformanceCounter();

    auto w = std::unique_ptr<Window>(new Window(std::move(impl)));
    // Set right away, so the size is known before any resize event.
    Screen::setSize(w->drawableWidth(), w->drawableHeight());
    CanvasScaler::setDevicePixelScale(w->pixelScale());
    Log::info("window " + std::to_string(w->drawableWidth()) + "x" + std::to_string(w->drawableHeight()) + " (" +
              w->videoDriver() + "), " + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", GL " +
              reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    return w;
}

// Empties SDL's queue and returns what the caller must act on. Held state lives in Impl between
// calls, and `gui` may be null.
Window::PollResult Window::pollEvents(Engine& engine, GuiContext* gui) {
    PollResult r;
    SDL_Event e;
    Impl& s = *impl_;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: r.closeRequested = true; break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // Held keys repeat their down event; the engine should see a single press.
                if (e.key.repeat) break;
                const bool down = e.type == SDL_KEYDOWN;
                // F11 switches fullscreen and still reaches the engine as a key.
                if (e.key.keysym.sym == SDLK_F11 && down) setFullscreen(!fullscreen());
                const KeyCode k = keyOf(e.key.keysym.sym);
                if (k != KeyCode::None) Input::setKey(k, down);
                break;
            }
            case SDL_MOUSEMOTION:
                // SDL also reports touches as mouse events. The finger cases below handle them, so
                // letting these through would count each touch twice.
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                s.cursor = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
                // A move keeps the pressed state, whichever device set it, so drags go on.
                s.setPointer(gui, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), s.pointerDown);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                s.pointerDown = e.type == SDL_MOUSEBUTTONDOWN;
                s.setPointer(gui, static_cast<float>(e.button.x), static_cast<float>(e.button.y), s.pointerDown);
                break;
            case SDL_MOUSEWHEEL:
                if (gui) gui->addScroll(static_cast<float>(e.wheel.y));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // The first finger down is the pointer until it lifts; the others are touches.
                if (e.type == SDL_FINGERDOWN && !s.fingerActive) {
                    s.fingerActive = true;
                    s.finger = e.tfinger.fingerId;
                }
                int w = 0, h = 0;
                SDL_GetWindowSize(s.window, &w, &h);
                if (!std::isfinite(e.tfinger.x) || !std::isfinite(e.tfinger.y)) break;
                const bool down = e.type != SDL_FINGERUP;
                // A finger that began as a touch stays one after the pointer finger lifts; only a
                // new finger going down can take over the pointer.
                if (!s.fingerActive || e.tfinger.fingerId != s.finger) {
                    int dw = 0, dh = 0;
                    SDL_GL_GetDrawableSize(s.window, &dw, &dh);
                    // SDL gives fractions of the window from the top. With 1000 pixels of height,
                    // y = 0.25 becomes 750 from the bottom.
                    Input::setTouch(static_cast<long long>(e.tfinger.fingerId),
                                    Vec2(e.tfinger.x * static_cast<float>(dw), (1.f - e.tfinger.y) * static_cast<float>(dh)),
                                    down);
                    break;
                }
                // Cleared only after the check above, so the lift itself still releases the
                // pointer.
                if (!down) s.fingerActive = false;
                s.pointerDown = down;
                s.setPointer(gui, e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(h), down);
                break;
            }
            case SDL_CONTROLLERDEVICEADDED: s.openPad(e.cdevice.which); break;
            case SDL_CONTROLLERDEVICEREMOVED:
                // Here `which` is an instance id, unlike the device index of an added gamepad, so
                // it is compared with the open pad's own id.
                if (s.pad && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(s.pad)) == e.cdevice.which) {
                    SDL_GameControllerClose(s.pad);
                    s.pad = nullptr;
                    // An unplugged stick never reports its return to the centre. Without these
                    // resets the last tilt would stay, and the cursor would keep gliding.
                    Input::setGamepadAxis(GamepadAxis::LeftStickX, 0);
                    Input::setGamepadAxis(GamepadAxis::LeftStickY, 0);
                    s.rightStick = Vec2(0.f);
                }
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
                const int b = e.cbutton.button;
                // Button numbers map straight onto 20 joystick key codes; the bound keeps higher
                // ones from running into other keys.
                if (b >= 0 && b < 20) Input::setKey(static_cast<KeyCode>(static_cast<int>(KeyCode::JoystickButton0) + b), down);
                // Only a change of the button counts. The press lands where the pointer last was,
                // or at the mouse if that is unknown.
                if (b == SDL_CONTROLLER_BUTTON_A && down != s.padPressing) {
                    s.padPressing = down;
                    int mx = 0, my = 0;
                    SDL_GetMouseState(&mx, &my);
                    if (s.cursor.x < 0.f) s.cursor = {static_cast<float>(mx), static_cast<float>(my)};
                    s.pointerDown = down;
                    s.setPointer(gui, s.cursor.x, s.cursor.y, down);
                }
                // These buttons act as keyboard keys on top of their joystick codes, so menus
                // built for arrows and Escape work from a gamepad.
                switch (b) {
                    case SDL_CONTROLLER_BUTTON_DPAD_UP: Input::setKey(KeyCode::UpArrow, down); break;
                    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: Input::setKey(KeyCode::DownArrow, down); break;
                    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: Input::setKey(KeyCode::LeftArrow, down); break;
                    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: Input::setKey(KeyCode::RightArrow, down); break;
                    case SDL_CONTROLLER_BUTTON_BACK:
                    case SDL_CONTROLLER_BUTTON_START: Input::setKey(KeyCode::Escape, down); break;
                    default: break;
                }
                break;
            }
            case SDL_CONTROLLERAXISMOTION: {
                // The axis goes from -32768 to 32767, so its lowest value would come out slightly
                // below -1.
                const float v = std::max(-1.f, static_cast<float>(e.caxis.value) / 32767.f);
                // SDL's stick y grows downwards; the engine's grows upwards.
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) Input::setGamepadAxis(GamepadAxis::LeftStickX, v);
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) Input::setGamepadAxis(GamepadAxis::LeftStickY, -v);
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTX) s.rightStick.x = v;
                // Not flipped like the left stick, because the cursor it moves lives in window
                // units, where y also grows downwards.
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTY) s.rightStick.y = v;
                break;
            }
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        Screen::setSize(drawableWidth(), drawableHeight());
                        // Moved to a screen of another density, the window's pixels per unit change.
                        CanvasScaler::setDevicePixelScale(pixelScale());
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        // The engine hears only real changes. `focused` starts as true, so the
                        // first gain after opening is not announced.
                        if (!s.focused) engine.notifyFocus(true);
                        s.focused = true;
                        s.updatePause(engine);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        if (s.focused) {
                            engine.notifyFocus(false);
                            r.focusLost = true;
                        }
                        s.focused = false;
                        // Keys held while the focus leaves never report their release.
                        s.releaseHeldInput();
                        s.updatePause(engine);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        // Minimising counts as losing the focus for the caller, once per time it
                        // happens.
                        if (!s.minimised) r.focusLost = true;
                        s.minimised = true;
                        s.updatePause(engine);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        // Maximising can also end the minimised state. If the window is still
                        // unfocused, updatePause() keeps the engine paused.
                        s.minimised = false;
                        s.updatePause(engine);
                        break;
                    case SDL_WINDOWEVENT_LEAVE:
                        // Without this the GUI would go on hovering at the last position. During a
                        // drag the pointer stays, so the drag can continue outside the window.
                        if (gui && !s.pointerDown) gui->clearPointer();
                        break;
                    default: break;
                }
                break;
            default: break;
        }
    }
    // Comes after the events, so it uses the newest stick position.
    s.moveCursor(gui);
    return r;
}

void Window::swapBuffers() { SDL_GL_SwapWindow(impl_->window); }

// Each call restarts the clock, so a second caller would take time away from the first.
double Window::elapsedSeconds() {
    const Uint64 now = SDL_GetPerformanceCounter();
    const double dt = static_cast<double>(now - impl_->lastCounter) / static_cast<double>(SDL_GetPerformanceFrequency());
    impl_->lastCounter = now;
    return dt;
}

// In pixels, not window units: on a dense display it can be larger than the size passed to
// setSize().
int Window::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return w;
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return h;
}

// Returns the picture as RGBA rows from the top down, four bytes a pixel. It must run after
// drawing and before swapBuffers(), because the back buffer's content is undefined after a swap.
std::vector<std::uint8_t> Window::readPixels(int& width, int& height) const {
    width = drawableWidth();
    height = drawableHeight();
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    // A drawable without area gives an empty result, which saveScreenshot() reports as a failure.
    if (pixels.empty()) return pixels;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's first row is the bottom one.
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> row(stride);
    // Swaps rows from the outside in; with 5 rows, 0 trades with 4 and 1 with 3, while the middle
    // row stays.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = pixels.data() + static_cast<std::size_t>(y) * stride;
        std::uint8_t* b = pixels.data() + static_cast<std::size_t>(height - 1 - y) * stride;
        std::memcpy(row.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row.data(), stride);
    }
    // Blending leaves arbitrary alpha in the buffer, which would make parts of a saved image
    // see-through.
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return pixels;
}

bool Window::saveScreenshot(const std::string& path) const {
    int w = 0, h = 0;
    const auto pixels = readPixels(w, h);
    if (pixels.empty()) return false;
    // stb returns 0 when it cannot write the file.
    return stbi_write_png(path.c_str(), w, h, 4, pixels.data(), w * 4) != 0;
}

// The vertical ratio stands for both axes.
float Window::pixelScale() const {
    return impl_->scale().y;
}

bool Window::fullscreen() const {
    // The desktop flag contains the plain fullscreen bit as well, so either kind of fullscreen
    // counts.
    return (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::setFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::warning(std::string("cannot change fullscreen: ") + SDL_GetError());
    // Reads the size back at once, so the engine need not wait for the resize event; after a
    // failed switch it simply reads the unchanged size.
    Screen::setSize(drawableWidth(), drawableHeight());
}

// Takes window units, whereas Screen gets the resulting pixels. Sizes of zero or less are ignored.
void Window::setSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    SDL_SetWindowSize(impl_->window, width, height);
    Screen::setSize(drawableWidth(), drawableHeight());
}

bool Window::setClipboardText(const std::string& text) {
    // SDL takes a C string, so text with a zero byte inside would be cut short; it is refused
    // instead.
    if (text.find('\0') != std::string::npos) return false;
    return SDL_SetClipboardText(text.c_str()) == 0;
}

std::string Window::clipboardText() {
    char* t = SDL_GetClipboardText();
    std::string out = t ? t : "";
    // SDL allocated the text, so SDL must free it, and only after the copy has been made.
    SDL_free(t);
    return out;
}

std::string Window::videoDriver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    // A std::string must not be built from a null pointer, which SDL returns when no video driver
    // is running.
    return d ? d : "";
}

}  // namespace bs
