#pragma once

#include <SDL_pixels.h>
#include <SDL_rect.h>

#include <cstdint>

#include "engine/core/Vec2.h"

namespace engine {

// What the renderer draws into: pictures (glyphs, textures) and textured or plain quads,
// clipped to a rectangle. The window draws through SDL's renderer (SdlDrawTarget), offscreen
// pictures through our own software rasteriser (SoftwareDrawTarget).
class DrawTarget {
public:
    // A picture made by a target, drawable only by that target.
    struct Picture;

    struct Vertex {
        Vec2 position;  // target pixels, y down
        Vec2 uv;        // 0..1, rows from the top
        SDL_Color color;
    };

    virtual ~DrawTarget() = default;

    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void Clear(SDL_Color color) = 0;
    // Null: no clipping.
    virtual void SetClip(const SDL_Rect* clip) = 0;

    // From 32-bit pixels 0xAARRGGBB with straight alpha, pitch in bytes. Null when it cannot.
    virtual Picture* CreatePicture(int width, int height, const std::uint32_t* argb, int pitch) = 0;
    virtual void DestroyPicture(Picture* picture) = 0;

    // Corners bottom left, top left, top right, bottom right; a null picture fills with the
    // colour. `opaque`: the picture has no transparent pixel.
    virtual void DrawQuad(Picture* picture, bool opaque, const Vertex (&v)[4]) = 0;
    // The frame is complete: everything drawn is in the target.
    virtual void Finish() {}
};

}  // namespace engine
