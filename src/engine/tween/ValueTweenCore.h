#pragma once

#include <exception>
#include <utility>

#include "engine/core/Log.h"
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
    void OnBegin() override {
        try {
            from_ = getter_();
        } catch (const std::exception& e) {
            Fail(&e);
        } catch (...) {
            Fail(nullptr);
        }
    }
    void Render(double localTime) override {
        float p = duration_ > 0 ? static_cast<float>(localTime / duration_) : 1.0f;
        Set(TweenLerp(from_, to_, EaseValue(ease_, p)));
    }
    void RenderEnd(double localTime) override { Set(localTime >= duration_ ? to_ : from_); }

private:
    void Set(const T& value) {
        try {
            setter_(value);
        } catch (const std::exception& e) {
            Fail(&e);
        } catch (...) {
            Fail(nullptr);
        }
    }
    void Fail(const std::exception* e) {
        if (e) Log::Exception(*e, "tween");
        else Log::UnknownException("tween");
        Kill();
    }

    Getter getter_;
    Setter setter_;
    T from_;
    T to_;
};

}  // namespace engine
