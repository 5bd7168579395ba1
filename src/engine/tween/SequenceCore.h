#pragma once

#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/tween/TweenCore.h"

namespace engine {

// A timeline of nested tweens and callbacks, played as one tween. Entries are placed when
// they are added; once the sequence has started it cannot change. Nested tweens start (and
// read their start value) when the timeline reaches them, run their own callbacks, and are
// driven only by the sequence.
class SequenceCore final : public TweenCore {
public:
    SequenceCore();

    void Append(Ref<TweenCore> tween);
    void Join(Ref<TweenCore> tween);
    void Insert(double at, Ref<TweenCore> tween);
    void AppendInterval(double seconds);
    void InsertCallback(double at, std::function<void()> fn);

protected:
    void OnBegin() override;
    void Render(double localTime) override { Goto(localTime, false); }
    void RenderEnd(double) override { Goto(duration_, true); }
    void OnKilled() override;
    void OnAbandon() override;
    void OnRelease() override;

private:
    struct Entry {
        double at = 0;
        Ref<TweenCore> tween;
        std::function<void()> callback;
        bool fired = false;
    };

    void CheckOpen() const;
    void Adopt(const Ref<TweenCore>& tween);
    void Place(double at, Ref<TweenCore> tween);
    void Goto(double time, bool toEnd);

    std::vector<Entry> entries_;
    double lastInsert_ = 0;
};

}  // namespace engine
