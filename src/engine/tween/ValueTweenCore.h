#pragma once

#include <optional>
#include <utility>

#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenLerp.h"

namespace engine {

// A tween of one value through a getter and a setter. The start value is read when the delay
// has passed; the end is set exactly when the tween ends. A getter or setter that throws is
// logged and stops the tween.
template <class T, class Getter, class Setter>
class ValueTweenCore final : public TweenCore {
public:
    ValueTweenCore(Getter getter, Setter setter, T end, double duration)
        : TweenCore(duration), getter_(std::move(getter)), setter_(std::move(setter)), from_(end), to_(end) {}

protected:
    void OnRelease() override {
        getter_.reset();
        setter_.reset();
    }
    void OnBegin() override {
        if (getter_) Access([this] { from_ = (*getter_)(); });
    }
    void Render(double localTime) override {
        float p = duration_ > 0 ? static_cast<float>(localTime / duration_) : 1.0f;
        Set(TweenLerp(from_, to_, EaseValue(ease_, p)));
    }
    void RenderEnd(double localTime) override { Set(localTime >= duration_ ? to_ : from_); }

private:
    void Set(const T& value) {
        if (setter_) Access([&] { (*setter_)(value); });
    }

    // Optional so that a finished tween frees what they hold, even while handles remain.
    std::optional<Getter> getter_;
    std::optional<Setter> setter_;
    T from_;
    T to_;
};

}  // namespace engine
