/*
 * Extends the integer cell to three axes, borrowing the wrapping Add and Sub of Vec2Int and adding
 * equality and a hash for unordered containers.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/core/Vec2Int.h"

namespace engine {

// Integer 3D cell. Arithmetic wraps on overflow instead of being undefined.
struct Vec3Int {
    int x = 0;
    int y = 0;
    int z = 0;

    constexpr Vec3Int() = default;
    constexpr Vec3Int(int x_, int y_, int z_ = 0) : x(x_), y(y_), z(z_) {}

    constexpr Vec3Int operator+(Vec3Int o) const {
        return {Vec2Int::Add(x, o.x), Vec2Int::Add(y, o.y), Vec2Int::Add(z, o.z)};
    }
    constexpr Vec3Int operator-(Vec3Int o) const {
        return {Vec2Int::Sub(x, o.x), Vec2Int::Sub(y, o.y), Vec2Int::Sub(z, o.z)};
    }
    constexpr bool operator==(const Vec3Int&) const = default;
};

}  // namespace engine

template <>
struct std::hash<engine::Vec3Int> {
    std::size_t operator()(const engine::Vec3Int& v) const noexcept {
        std::uint64_t h = static_cast<std::uint32_t>(v.x);
        // Multiplication binds before the xor, and wraps modulo 2^64. Multiplying before each new
        // axis makes order count: (0, 0, 1) ends as 1, but (0, 1, 0) ends as the multiplier.
        // Different cells can still collide, and equality then separates them.
        h = h * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint32_t>(v.y);
        h = h * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint32_t>(v.z);
        return std::hash<std::uint64_t>()(h);
    }
};
