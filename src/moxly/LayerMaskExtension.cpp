/*
 * Shifts the mask down and tests the lowest bit; layerID 33 tests layer 1.
 */
#include "moxly/LayerMaskExtension.h"

namespace moxly {

bool LayerMaskExtension::Contains(engine::LayerMask mask, std::int32_t layerID) {
    const auto bits = static_cast<std::uint32_t>(mask.value);
    return (bits >> (static_cast<std::uint32_t>(layerID) & 31u) & 1u) != 0;
}

}  // namespace moxly
