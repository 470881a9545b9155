#pragma once
// The two clocks of the game. Scaled game time stops when the time scale is 0
// (the run screens pause play that way); unscaled time always runs.
// Inside a fixed step, deltaTime() is the fixed delta and time() the fixed time,
// so the same code reads right from Update and from FixedUpdate.

namespace horde {

class Time {
public:
    static float time() { return float(s.inFixedStep ? s.fixedTime : s.time); }
    static double timeAsDouble() { return s.inFixedStep ? s.fixedTime : s.time; }
    static float unscaledTime() { return float(s.unscaledTime); }
    static double unscaledTimeAsDouble() { return s.unscaledTime; }
    static float deltaTime() { return s.inFixedStep ? s.fixedDeltaTime : s.deltaTime; }
    static float unscaledDeltaTime() { return s.unscaledDeltaTime; }
    static float fixedDeltaTime() { return s.fixedDeltaTime; }
    static double fixedTime() { return s.fixedTime; }
    static float timeScale() { return s.timeScale; }
    static long frameCount() { return s.frameCount; }
    static int targetFrameRate() { return s.targetFrameRate; }
    static bool inFixedTimeStep() { return s.inFixedStep; }

    static void SetTimeScale(float scale) { s.timeScale = scale < 0 ? 0 : scale; }
    static void SetFixedDeltaTime(float dt) { s.fixedDeltaTime = dt > 0 ? dt : s.fixedDeltaTime; }
    static void SetTargetFrameRate(int fps) { s.targetFrameRate = fps; }

private:
    friend class Engine;
    struct State {
        double time = 0; // scaled seconds since the engine started
        double unscaledTime = 0;
        double fixedTime = 0; // scaled time at the start of the current or last fixed step
        float deltaTime = 0;
        float unscaledDeltaTime = 0;
        float fixedDeltaTime = 0.02f; // 50 physics steps per game second
        float timeScale = 1;
        float maximumDeltaTime = 1.0f / 3.0f; // a long stall is not replayed as hundreds of steps
        long frameCount = 0;
        int targetFrameRate = -1; // -1: as fast as the display allows
        bool inFixedStep = false;
    };
    static State s;
};

} // namespace horde
