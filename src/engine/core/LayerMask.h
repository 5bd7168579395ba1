#pragma once

#include <cstdint>

namespace engine {

// A set of the 32 object layers, one bit per layer.
struct LayerMask {
    std::int32_t value = 0;

    constexpr LayerMask() = default;
    constexpr explicit LayerMask(std::int32_t v) : value(v) {}
    constexpr bool operator==(const LayerMask&) const = default;
};

}  // namespace engine
