#pragma once

#include <cstdint>

#include "engine/core/LayerMask.h"

namespace moxly {

class LayerMaskExtension {
public:
    LayerMaskExtension() = delete;

    // Whether the mask holds layer (layerID & 31).
    static bool Contains(engine::LayerMask mask, std::int32_t layerID);
};

}  // namespace moxly
