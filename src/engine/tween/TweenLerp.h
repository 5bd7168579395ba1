#pragma once

#include "engine/core/Color.h"
#include "engine/core/Quat.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"

namespace engine {

// Interpolation of the value kinds a tween can drive; t may leave [0, 1] (back, elastic).
// Another kind becomes tweenable by adding an overload here.
inline float TweenLerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vec2 TweenLerp(Vec2 a, Vec2 b, float t) { return Vec2::Lerp(a, b, t); }
inline Vec3 TweenLerp(Vec3 a, Vec3 b, float t) { return Vec3::Lerp(a, b, t); }
inline Color TweenLerp(Color a, Color b, float t) { return Color::Lerp(a, b, t); }
// Shortest way round.
inline Quat TweenLerp(const Quat& a, const Quat& b, float t) { return Quat::Slerp(a, b, t); }

}  // namespace engine
