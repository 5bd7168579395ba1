/*
 * Manages a texture's pixel buffer, whose presence alone tells whether the texture is created;
 * Create and Release do nothing when it is already in the wanted state.
 */
#include "engine/media/RenderTexture.h"

#include <stdexcept>
#include <string>

namespace engine {

namespace {

int CheckedSide(int side, int depth) {
    if (side < 1 || depth < 0) {
        throw std::invalid_argument("a render texture needs a size of at least 1x1 and no negative depth, not " +
                                    std::to_string(side) + " with depth " + std::to_string(depth));
    }
    return side;
}

}  // namespace

RenderTexture::RenderTexture(int width, int height, int depth) : depth_(depth) {
    // Four zero bytes per pixel, so 2 x 3 takes 24. The casts come first so that the product is
    // not computed in int.
    Reset(CheckedSide(width, depth), CheckedSide(height, depth),
          std::vector<std::uint8_t>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0));
}

bool RenderTexture::Create() {
    if (!IsCreated()) {
        Reset(Width(), Height(), std::vector<std::uint8_t>(static_cast<std::size_t>(Width()) * static_cast<std::size_t>(Height()) * 4, 0));
    }
    return true;
}

void RenderTexture::Release() {
    if (IsCreated()) Discard();
}

}  // namespace engine
