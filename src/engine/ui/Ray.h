/*
 * Pairs an origin with a direction; distances count in direction lengths.
 */
#pragma once

#include "engine/core/Vec3.h"

namespace engine {

struct Ray {
    Vec3 origin{};
    Vec3 direction{0, 0, 1};

    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
