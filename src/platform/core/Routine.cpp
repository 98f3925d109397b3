/*
 * Records what a suspended coroutine waits for and tells when that wait is over. At a co_await,
 * await_suspend writes the kind and its data into the RoutineState attached to the promise;
 * ready() later tests that record against the clocks, a predicate, an operation or another
 * routine. The functions in Wait only build the awaiter and start nothing.
 */
#include "platform/core/Routine.h"

#include <exception>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace bs {

// Rethrowing is how the exception's type is reached. It ends here in the log, and the coroutine
// goes on to its final suspend, so the code that resumed it sees no exception.
void Routine::promise_type::unhandled_exception() noexcept {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::exception(std::string("Routine failed: ") + e.what());
    } catch (...) {
        Log::exception("Routine failed with an unknown exception");
    }
}

bool RoutineState::ready() const {
    switch (wait) {
        case WaitKind::None: return true;
        // Strictly greater: a wait begun in frame 10 ends in frame 11 at the earliest.
        case WaitKind::NextFrame: return Time::frameCount() > frame;
        case WaitKind::PhysicsStep: return false;
        case WaitKind::Seconds: return Time::frameCount() > frame && Time::timeAsDouble() >= until;
        case WaitKind::RealSeconds: return Time::frameCount() > frame && Time::realtimeAsDouble() >= until;
        // The frame test comes first so the predicate isn't called in the starting frame. An empty
        // predicate never ends the wait.
        case WaitKind::Until: return Time::frameCount() > frame && predicate && predicate();
        case WaitKind::Operation: return !operation || operation->isDone();
        case WaitKind::Routine: {
            auto a = awaited.lock();
            // A routine whose state is already gone counts as over; otherwise its waiter would
            // hang.
            return !a || a->finished || a->stopped;
        }
    }
    return true;
}

bool WaitAwaiter::await_ready() const noexcept { return false; }

void WaitAwaiter::await_suspend(Routine::Handle h) const {
    RoutineState* s = h.promise().state;
    if (!s) return;
    s->wait = kind;
    s->frame = Time::frameCount();
    // Clearing the previous wait's data drops its captures and its share of the operation.
    s->predicate = nullptr;
    s->operation = nullptr;
    s->awaited.reset();
    switch (kind) {
        // At time 10, a wait of 2.5 stores 12.5.
        case WaitKind::Seconds: s->until = Time::timeAsDouble() + amount; break;
        case WaitKind::RealSeconds: s->until = Time::realtimeAsDouble() + amount; break;
        case WaitKind::Until: s->predicate = predicate; break;
        case WaitKind::Operation: s->operation = operation; break;
        case WaitKind::Routine: s->awaited = awaited; break;
        case WaitKind::PhysicsStep: s->physicsStep = Time::state().fixedStepCount; break;
        default: break;
    }
}

namespace Wait {
WaitAwaiter seconds(float s) { return {WaitKind::Seconds, s, {}, {}, {}}; }
WaitAwaiter realSeconds(float s) { return {WaitKind::RealSeconds, s, {}, {}, {}}; }
WaitAwaiter nextFrame() { return {WaitKind::NextFrame, 0, {}, {}, {}}; }
WaitAwaiter nextPhysicsStep() { return {WaitKind::PhysicsStep, 0, {}, {}, {}}; }
WaitAwaiter until(std::function<bool()> p) { return {WaitKind::Until, 0, std::move(p), {}, {}}; }
WaitAwaiter operation(AsyncOperationPtr op) { return {WaitKind::Operation, 0, {}, std::move(op), {}}; }
WaitAwaiter routine(const RoutineHandle& h) { return {WaitKind::Routine, 0, {}, {}, h.lock()}; }
}  // namespace Wait

}  // namespace bs
