#pragma once

#include "engine/assets/Texture2D.h"

namespace engine {

// A picture that cameras render into (Camera::targetTexture, Camera::Render) and that images
// show like any texture. Made transparent at its size; Release frees its pixels (drawing it
// then shows nothing) and Create makes them again.
class RenderTexture : public Texture2D {
public:
    // Throws std::invalid_argument for a size below 1 x 1 or a negative depth.
    RenderTexture(int width, int height, int depth = 0);

    AssetKind Kind() const override { return AssetKind::RenderTexture; }
    int Depth() const { return depth_; }
    bool IsCreated() const { return !Pixels().empty(); }
    // Makes the pixels (transparent) when they are not there; true when they are.
    bool Create();
    void Release();

private:
    int depth_;
};

}  // namespace engine
