#pragma once
// Frame time of the world and the clocks that drive it.
#include <chrono>
#include <cstdint>

namespace engine {

struct Time {
    // Scaled seconds since the world started; frozen while timeScale is 0.
    double time = 0;
    double unscaledTime = 0;
    // Time of the last fixed step taken.
    double fixedTime = 0;
    // Scaled delta of this frame (the fixed step while inside a fixed step).
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    // A long stall is cut to this, so one slow frame does not run a burst of fixed steps.
    float maximumDeltaTime = 1.0f / 3.0f;
    std::int64_t frameCount = 0;
    bool inFixedStep = false;
};

// Source of real seconds between frames.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double NextDelta() = 0;
};

// A wall clock: the window's frames.
class RealClock final : public Clock {
public:
    double NextDelta() override;

private:
    bool started_ = false;
    std::chrono::steady_clock::time_point last_{};
};

// A clock that advances by the same step every frame: tests, headless runs, automation.
class SteppedClock final : public Clock {
public:
    explicit SteppedClock(double step = 1.0 / 60.0) : step_(step) {}
    double NextDelta() override { return step_; }
    double Step() const { return step_; }

private:
    double step_;
};

}  // namespace engine
