/*
 * Answers time queries from one shared State. While inFixedStep is set, time() and deltaTime()
 * switch to the fixed clock, and so does whatever builds on timeAsDouble(). Setters limit their
 * input before storing it.
 */
#include "platform/core/Time.h"

#include <algorithm>

namespace bs {

Time::State& Time::state() {
    // Built on the first call, so it is usable even from the initialisers of other statics.
    static State s;
    return s;
}
void Time::reset() { state() = State{}; }

float Time::time() {
    const State& s = state();
    return static_cast<float>(s.inFixedStep ? s.fixedTime : s.time);
}
double Time::timeAsDouble() {
    const State& s = state();
    return s.inFixedStep ? s.fixedTime : s.time;
}
double Time::realtimeAsDouble() { return state().realtime; }
float Time::deltaTime() {
    const State& s = state();
    return s.inFixedStep ? s.fixedDeltaTime : s.deltaTime;
}
float Time::fixedDeltaTime() { return state().fixedDeltaTime; }
// The floor keeps a zero or negative step out of the state.
void Time::setFixedDeltaTime(float dt) { state().fixedDeltaTime = std::max(dt, 0.0001f); }
float Time::timeScale() { return state().timeScale; }
// Out-of-range input is clamped: -1 becomes 0 and 250 becomes 100.
void Time::setTimeScale(float scale) { state().timeScale = std::clamp(scale, 0.f, 100.f); }
float Time::unscaledDeltaTime() { return state().unscaledDeltaTime; }
float Time::unscaledTime() { return static_cast<float>(state().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(state().realtime); }
// Subtracting in double before narrowing keeps short spans exact late in a long run.
float Time::timeSinceLevelLoad() { return static_cast<float>(timeAsDouble() - state().levelLoadTime); }
float Time::maximumDeltaTime() { return state().maximumDeltaTime; }
void Time::setMaximumDeltaTime(float dt) { state().maximumDeltaTime = std::max(dt, 0.0001f); }
int Time::frameCount() { return state().frameCount; }
bool Time::inFixedTimeStep() { return state().inFixedStep; }

}  // namespace bs
