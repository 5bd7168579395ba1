#pragma once

#include <SDL_rect.h>

#include "engine/backend/DrawTarget.h"

struct SDL_Renderer;
struct SDL_Texture;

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
    bool UpdatePicture(Picture* picture, int width, int height, int top, int rows, const std::uint32_t* argb,
                       int pitch) override;
    Picture* CreateLayer(int width, int height) override;
    void BeginLayer(Picture* layer) override;
    void EndLayer() override;
    void DrawQuad(Picture* picture, bool opaque, const Vertex (&v)[4]) override;
    // The channels are split with three additive copies over black.
    void DrawGlitch(Picture* picture, bool opaque, const Vertex (&v)[4], const Glitch& glitch) override;

private:
    SDL_Renderer* renderer_;
    SDL_Texture* screen_ = nullptr;  // the renderer's target while a layer is drawn
    SDL_Rect screenClip_{};
    bool screenClipped_ = false;
    bool inLayer_ = false;
    bool additive_ = false;  // the glitch's channel copies add up
    int width_;
    int height_;
};

}  // namespace engine
