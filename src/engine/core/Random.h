#pragma once

#include <cstdint>

namespace engine {

// The shared random generator.
class Random {
public:
    static void Seed(std::uint64_t seed);
    // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // Float in [0, 1].
    static float Value();
};

}  // namespace engine
