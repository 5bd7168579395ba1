#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneService.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenTarget.h"

namespace engine {

class Scene;

// Per-scene runner of tweens, stepped at the Tweens phase of each frame: game-clock tweens
// with the game delta, then real-clock tweens with the real delta.
//
// A tween made outside that step first moves at the next step, by that step's whole delta; a
// tween made during the step (from a callback) first moves in the next frame. A zero-duration
// tween therefore takes its end value, and runs OnStart and OnComplete, at its first step
// (after its delay), not when it is made; Complete() or Tweens::Kill(target, true) end it at
// once. Steps allocate nothing; a finished tween is dropped at the end of the step.
class TweenEngine : public SceneService {
public:
    explicit TweenEngine(Scene& scene);
    ~TweenEngine() override;
    TweenEngine(const TweenEngine&) = delete;
    TweenEngine& operator=(const TweenEngine&) = delete;

    // The engine of the current scene (made on first use).
    static TweenEngine& Current();

    // Takes a new top-level tween.
    void Add(TweenCore& core);
    // The frame's step (the scene calls it; benchmarks may too).
    void Update(float gameDelta, float realDelta);

    // Every top-level tween of the target, completing each first when asked (their completion
    // callbacks run inside this call). Returns how many there were.
    int Kill(const TweenTarget& target, bool complete);
    // Whether a top-level tween of the target is alive (waiting for its delay included).
    bool IsTweening(const TweenTarget& target) const;
    // Alive top-level tweens.
    std::size_t ActiveCount() const;

private:
    friend class TweenCore;

    void Enlist(TweenCore& core);
    void Step(Clock clock, float dt);
    void Compact(Clock clock);
    template <class Fn>
    void ForEachRoot(const TweenTarget& target, Fn&& fn) const;

    Scene& scene_;
    int hook_ = 0;
    std::vector<Ref<TweenCore>> lists_[2];
    std::vector<Ref<TweenCore>> dropped_;
    std::uint64_t serial_ = 0;
    bool stepping_ = false;
};

}  // namespace engine
