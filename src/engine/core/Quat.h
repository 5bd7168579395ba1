/*
 * Builds, combines, blends and applies rotations, and turns them back into angles. In a product
 * the right factor acts first, so a * b turns a vector by b and then by a. Turning vectors and
 * inverting rely on unit length, and products are not renormalised, so long chains can drift.
 */
#pragma once

#include <cmath>

#include "engine/core/Vec3.h"

namespace engine {

// Unit quaternion rotation. Euler angles are in degrees, applied z, then x, then y.
struct Quat {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;

    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quat Identity() { return {}; }
    static Quat AngleAxis(float degrees, Vec3 axis);
    static Quat Euler(Vec3 degrees);
    static Quat Euler(float x, float y, float z) { return Euler(Vec3{x, y, z}); }
    Vec3 EulerAngles() const;

    constexpr Quat operator*(const Quat& o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vec3 operator*(Vec3 v) const;
    // The conjugate, which equals the inverse only at unit length.
    constexpr Quat Inverse() const { return {-x, -y, -z, w}; }
    // Compares components, so q and -q differ although they are the same rotation.
    constexpr bool operator==(const Quat&) const = default;

    static float Dot(const Quat& a, const Quat& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    Quat Normalized() const;
    // Shortest-path spherical interpolation; t is not clamped.
    static Quat Slerp(const Quat& a, const Quat& b, float t);
};

inline Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    float len = axis.Length();
    if (len == 0) return Identity();
    // Dividing by 360 converts to radians and halves in one step: 90 degrees gives pi/4.
    float half = degrees * 3.14159265358979f / 360.0f;
    float s = std::sin(half) / len;
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

inline Quat Quat::Euler(Vec3 d) {
    return AngleAxis(d.y, {0, 1, 0}) * AngleAxis(d.x, {1, 0, 0}) * AngleAxis(d.z, {0, 0, 1});
}

inline Vec3 Quat::operator*(Vec3 v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v)
    Vec3 q{x, y, z};
    Vec3 t{2 * (q.y * v.z - q.z * v.y), 2 * (q.z * v.x - q.x * v.z), 2 * (q.x * v.y - q.y * v.x)};
    Vec3 c{q.y * t.z - q.z * t.y, q.z * t.x - q.x * t.z, q.x * t.y - q.y * t.x};
    return v + t * w + c;
}

inline Quat Quat::Normalized() const {
    float n = std::sqrt(Dot(*this, *this));
    if (n == 0) return Identity();
    return {x / n, y / n, z / n, w / n};
}

inline Quat Quat::Slerp(const Quat& a, const Quat& bIn, float t) {
    Quat b = bIn;
    float d = Dot(a, b);
    // Negating all four components keeps the rotation but makes the blend take the shorter arc.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // For nearly equal rotations sin(theta) approaches zero and the division below loses
    // precision, so blend linearly and normalise.
    if (d > 0.9995f) {
        Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
        return r.Normalized();
    }
    float theta = std::acos(d);
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s;
    float wb = std::sin(t * theta) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

inline Vec3 Quat::EulerAngles() const {
    // Inverse of Euler(): rotation order z, x, y.
    constexpr float rad = 180.0f / 3.14159265358979f;
    float sinx = 2 * (w * x - y * z);
    float ex;
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    if (sinx >= 1) ex = 90;
    else if (sinx <= -1) ex = -90;
    else ex = std::asin(sinx) * rad;
    float ey = std::atan2(2 * (w * y + x * z), 1 - 2 * (x * x + y * y)) * rad;
    float ez = std::atan2(2 * (w * z + x * y), 1 - 2 * (x * x + z * z)) * rad;
    // Brings negative angles into the positive turn: -90 becomes 270.
    auto wrap = [](float a) { return a < 0 ? a + 360 : a; };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

}  // namespace engine
