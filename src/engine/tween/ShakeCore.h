#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Quat.h"
#include "engine/core/Random.h"
#include "engine/core/Vec3.h"
#include "engine/tween/TweenCore.h"

namespace engine {

// A shake around the value found at start: a zigzag through random offsets, then back to the
// start value exactly. Offsets of position and scale add up; rotation offsets are Euler
// degrees applied after the start rotation.
//   vibrato: offsets per second; randomness: 0..180 degrees of turn between offsets (0 makes
//   a back-and-forth on one line); fadeOut: offsets shrink towards the end.
template <class T, class Getter, class Setter>
class ShakeCore final : public TweenCore {
public:
    ShakeCore(Getter getter, Setter setter, double duration, Vec3 strength, int vibrato, float randomness, bool fadeOut)
        : TweenCore(duration),
          getter_(std::move(getter)),
          setter_(std::move(setter)),
          strength_(strength),
          vibrato_(vibrato),
          randomness_(std::clamp(randomness, 0.0f, 180.0f)),
          fadeOut_(fadeOut) {
        ease_ = Ease::Linear;
    }

protected:
    void OnRelease() override {
        getter_.reset();
        setter_.reset();
    }
    void OnBegin() override {
        if (getter_) Access([this] { origin_ = (*getter_)(); });
        if (!IsAlive()) return;
        int n = std::max(2, static_cast<int>(std::max(1, vibrato_) * duration_));
        points_.assign(1, Vec3{});
        float angle = Random::Range(0.0f, 360.0f);
        for (int i = 0; i < n; ++i) {
            if (i > 0) angle = angle - 180 + Random::Range(-randomness_, randomness_);
            float k = fadeOut_ ? static_cast<float>(n - i) / static_cast<float>(n) : 1.0f;
            float rad = angle * 3.14159265f / 180.0f;
            points_.push_back(Vec3{std::cos(rad) * strength_.x * k, std::sin(rad) * strength_.y * k,
                                   Random::Range(-1.0f, 1.0f) * strength_.z * k});
        }
        points_.push_back(Vec3{});
    }
    void Render(double localTime) override {
        if (points_.size() < 2 || duration_ <= 0) return;
        float p = EaseValue(ease_, static_cast<float>(localTime / duration_));
        float pos = p * static_cast<float>(points_.size() - 1);
        std::size_t i = std::min(static_cast<std::size_t>(pos), points_.size() - 2);
        Set(Vec3::Lerp(points_[i], points_[i + 1], pos - static_cast<float>(i)));
    }
    void RenderEnd(double) override { SetExact(origin_); }

private:
    static Vec3 Apply(Vec3 origin, Vec3 offset) { return origin + offset; }
    static Quat Apply(const Quat& origin, Vec3 offset) { return origin * Quat::Euler(offset); }

    void Set(Vec3 offset) { SetExact(Apply(origin_, offset)); }
    void SetExact(const T& value) {
        if (setter_) Access([&] { (*setter_)(value); });
    }

    // Optional so that a finished tween frees what they hold, even while handles remain.
    std::optional<Getter> getter_;
    std::optional<Setter> setter_;
    Vec3 strength_;
    int vibrato_;
    float randomness_;
    bool fadeOut_;
    T origin_{};
    std::vector<Vec3> points_;
};

}  // namespace engine
