#pragma once

#include "engine/backend/DrawTarget.h"

struct SDL_Renderer;

namespace engine {

// Draws through an SDL renderer (the window's, accelerated or not): pictures are textures,
// tints are colour and alpha modulation, clipping is the renderer's clip rectangle.
class SdlDrawTarget : public DrawTarget {
public:
    // The renderer's current target is drawn into; width and height are its size.
    SdlDrawTarget(SDL_Renderer* renderer, int width, int height) : renderer_(renderer), width_(width), height_(height) {}

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void Clear(SDL_Color color) override;
    void SetClip(const SDL_Rect* clip) override;
    Picture* CreatePicture(int width, int height, const std::uint32_t* argb, int pitch) override;
    void DestroyPicture(Picture* picture) override;
    void DrawQuad(Picture* picture, bool opaque, const Vertex (&v)[4]) override;

private:
    SDL_Renderer* renderer_;
    int width_;
    int height_;
};

}  // namespace engine
