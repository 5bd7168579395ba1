#pragma once

#include <cstdint>

namespace engine {

// The frame clock of a scene. Game time follows the time scale; the real delta is the frame's
// wall-clock delta. The game delta is capped before scaling, so a long stall never makes a
// giant step. Tests drive it with fixed deltas through Scene::Frame.
class Time {
public:
    void Advance(double realDelta);

    float DeltaTime() const { return delta_; }
    float UnscaledDeltaTime() const { return unscaledDelta_; }
    double TimeSinceStart() const { return time_; }
    double RealTimeSinceStart() const { return realTime_; }
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale);
    float MaximumDeltaTime() const { return maxDelta_; }
    void SetMaximumDeltaTime(float cap) { maxDelta_ = cap; }
    std::int64_t FrameCount() const { return frame_; }

    // Shortcuts to the current scene's clock.
    static Time& Current();
    static float Delta() { return Current().DeltaTime(); }
    static float UnscaledDelta() { return Current().UnscaledDeltaTime(); }
    static float Scale() { return Current().TimeScale(); }

private:
    float delta_ = 0;
    float unscaledDelta_ = 0;
    double time_ = 0;
    double realTime_ = 0;
    float timeScale_ = 1;
    float maxDelta_ = 1.0f / 3.0f;
    std::int64_t frame_ = 0;
};

}  // namespace engine
