#pragma once

namespace bs {

// Time readings of the running engine. Scaled readings stop while the time scale is 0; inside a physics
// step deltaTime() is the fixed step and time() the fixed time, as components expect.
class Time {
public:
    static float time();
    static float deltaTime();
    static float fixedDeltaTime();
    static void setFixedDeltaTime(float dt);
    static float timeScale();
    static void setTimeScale(float scale);
    static float unscaledDeltaTime();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static float timeSinceLevelLoad();
    static float maximumDeltaTime();
    static void setMaximumDeltaTime(float dt);
    static int frameCount();
    static bool inFixedTimeStep();

    // Precise clocks for the scheduler (double keeps long runs exact enough).
    static double timeAsDouble();
    static double realtimeAsDouble();

    struct State {
        double time = 0, fixedTime = 0, unscaledTime = 0, realtime = 0, levelLoadTime = 0;
        float deltaTime = 0, unscaledDeltaTime = 0, fixedDeltaTime = 0.02f, timeScale = 1, maximumDeltaTime = 1.f / 3.f;
        int frameCount = 0;
        int fixedStepCount = 0;
        bool inFixedStep = false;
    };
    // The engine's clock; only the engine writes it.
    static State& state();
    static void reset();
};

}  // namespace bs
