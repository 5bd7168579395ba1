#pragma once

#include <SDL_pixels.h>
#include <SDL_rect.h>

#include <cstdint>
#include <vector>

#include "engine/core/Vec2.h"

namespace engine {

// What the renderer draws into: pictures (glyphs, textures) and textured or plain quads,
// clipped to a rectangle. A window with an accelerated renderer draws through SDL's renderer
// (SdlDrawTarget); offscreen pictures and a window without one through our own software
// rasteriser (SoftwareDrawTarget).
class DrawTarget {
public:
    // A picture made by a target, drawable only by that target.
    struct Picture;

    struct Vertex {
        Vec2 position;  // target pixels, y down
        Vec2 uv;        // 0..1, rows from the top
        SDL_Color color;
    };

    // A screen glitch on a picture: the rows of each band drawn shifted sideways, and red and
    // blue sampled `split` target pixels to either side of green. Bands are in target pixels, y down.
    struct GlitchBand {
        float top = 0;
        float bottom = 0;
        float shift = 0;
    };
    struct Glitch {
        std::vector<GlitchBand> bands;
        float split = 0;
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
    // New pixels for rows [top, top + rows) of a picture of that size, in place (argb holds
    // those rows): a picture that changes every frame costs no new one. False when the picture
    // is of another size, the rows are outside it, or it cannot be written.
    virtual bool UpdatePicture(Picture* picture, int width, int height, int top, int rows, const std::uint32_t* argb,
                               int pitch) = 0;

    // Offscreen layers: a transparent picture that draws go into between BeginLayer and
    // EndLayer (clip reset to the whole layer), then drawn like any other picture. A layer
    // composes several pictures into one, so that a fade applies to the whole. Layers do not nest.
    virtual Picture* CreateLayer(int width, int height) = 0;
    // Clears the layer to transparent.
    virtual void BeginLayer(Picture* layer) = 0;
    // Back to the target, its clip restored.
    virtual void EndLayer() = 0;

    // Corners bottom left, top left, top right, bottom right; a null picture fills with the
    // colour. `opaque`: the picture has no transparent pixel.
    virtual void DrawQuad(Picture* picture, bool opaque, const Vertex (&v)[4]) = 0;
    // A picture's quad with a glitch. This default draws the bands of an upright quad shifted
    // and leaves the channels together; targets do better.
    virtual void DrawGlitch(Picture* picture, bool opaque, const Vertex (&v)[4], const Glitch& glitch);
    // The frame is complete: everything drawn is in the target.
    virtual void Finish() {}
};

}  // namespace engine
