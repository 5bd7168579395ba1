/*
 * Feeds every draw from one generator, created on first use with a random seed. After Seed the
 * sequence repeats, but an added or dropped draw shifts all later results.
 */
#include "engine/core/Random.h"

#include <random>

namespace engine {

namespace {
std::mt19937_64& Gen() {
    static std::mt19937_64 gen{std::random_device{}()};
    return gen;
}
}  // namespace

void Random::Seed(std::uint64_t seed) { Gen().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution includes both ends, hence the - 1: Range(0, 3) gives 0, 1 or 2.
    std::uniform_int_distribution<long long> d(minInclusive, static_cast<long long>(maxExclusive) - 1);
    return static_cast<int>(d(Gen()));
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive < minInclusive) std::swap(minInclusive, maxInclusive);
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

float Random::Value() {
    // 24 bits give every float step in [0, 1], both ends included.
    constexpr std::uint64_t steps = (1u << 24);
    std::uniform_int_distribution<std::uint64_t> d(0, steps);
    return static_cast<float>(static_cast<double>(d(Gen())) / static_cast<double>(steps));
}

}  // namespace engine
