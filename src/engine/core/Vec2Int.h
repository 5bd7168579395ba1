/*
 * Provides a two-integer value with wrapping arithmetic, equality and a hash, so it can be a key
 * in unordered containers.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace engine {

// Integer grid cell. Arithmetic wraps on overflow instead of being undefined.
struct Vec2Int {
    int x = 0;
    int y = 0;

    constexpr Vec2Int() = default;
    constexpr Vec2Int(int x_, int y_) : x(x_), y(y_) {}

    static constexpr int Add(int a, int b) {
        // Unsigned addition wraps modulo 2^32, so the largest int plus 1 gives the smallest int.
        return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
    }
    static constexpr int Sub(int a, int b) {
        return static_cast<int>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
    }

    constexpr Vec2Int operator+(Vec2Int o) const { return {Add(x, o.x), Add(y, o.y)}; }
    constexpr Vec2Int operator-(Vec2Int o) const { return {Sub(x, o.x), Sub(y, o.y)}; }
    constexpr bool operator==(const Vec2Int&) const = default;
};

}  // namespace engine

template <>
struct std::hash<engine::Vec2Int> {
    std::size_t operator()(const engine::Vec2Int& v) const noexcept {
        // Packs x into the high half and y into the low half, so (1, 2) becomes
        // 0x0000000100000002. Without the 32-bit casts, a negative y would sign-extend over x.
        std::uint64_t k = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(v.x)) << 32) |
                          static_cast<std::uint32_t>(v.y);
        return std::hash<std::uint64_t>()(k);
    }
};
