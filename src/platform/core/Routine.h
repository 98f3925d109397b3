#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/AsyncOperation.h"

namespace bs {

class Component;
struct RoutineState;

// A routine: a C++20 coroutine owned by a component. It runs synchronously up to its first wait.
//   Routine Foo() { co_await Wait::seconds(1.0f); ... }
class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = o.h_;
            o.h_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle release() {
        Handle h = h_;
        h_ = {};
        return h;
    }

private:
    Handle h_;
};

enum class WaitKind : std::uint8_t { None, NextFrame, PhysicsStep, Seconds, RealSeconds, Until, Operation, Routine };

struct RoutineState {
    Routine::Handle handle;
    Component* owner = nullptr;
    WaitKind wait = WaitKind::None;
    bool running = false;
    bool stopped = false;
    bool finished = false;
    int frame = 0;
    int physicsStep = 0;
    double until = 0;
    std::function<bool()> predicate;
    AsyncOperationPtr operation;
    std::weak_ptr<RoutineState> awaited;

    // True when the wait is over (physics-step waits are handled by the physics phase).
    bool ready() const;
};

// A weak handle to a started routine: stop it, ask whether it still runs, or wait for it.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool running() const {
        auto s = state_.lock();
        return s && !s->finished && !s->stopped;
    }
    explicit operator bool() const { return running(); }
    std::shared_ptr<RoutineState> lock() const { return state_.lock(); }

private:
    std::weak_ptr<RoutineState> state_;
};

// The awaitable every wait returns.
struct WaitAwaiter {
    WaitKind kind = WaitKind::NextFrame;
    double amount = 0;
    std::function<bool()> predicate;
    AsyncOperationPtr operation;
    std::weak_ptr<RoutineState> awaited;

    bool await_ready() const noexcept;
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

namespace Wait {
// Game time: no progress while the time scale is 0.
WaitAwaiter seconds(float s);
// Real time, unaffected by the time scale.
WaitAwaiter realSeconds(float s);
WaitAwaiter nextFrame();
WaitAwaiter nextPhysicsStep();
// Checked once per frame after the updates, first on the frame after the wait begins.
WaitAwaiter until(std::function<bool()> predicate);
WaitAwaiter operation(AsyncOperationPtr op);
WaitAwaiter routine(const RoutineHandle& h);
}  // namespace Wait

}  // namespace bs
