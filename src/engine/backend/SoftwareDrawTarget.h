#pragma once

#include <string>
#include <vector>

#include "engine/backend/DrawTarget.h"

struct SDL_Surface;

namespace engine {

// A picture in memory (32-bit ARGB) drawn by our own rasteriser: nearest-texel sampling,
// tint and straight-alpha blending, clipping. No window and no video driver needed, and fast
// enough for a full frame at 1920x1080 in a few milliseconds, which SDL's software blitters
// are not once pictures are tinted or scaled.
class SoftwareDrawTarget : public DrawTarget {
public:
    // Throws std::runtime_error when the picture cannot be made.
    SoftwareDrawTarget(int width, int height);
    ~SoftwareDrawTarget() override;
    SoftwareDrawTarget(const SoftwareDrawTarget&) = delete;
    SoftwareDrawTarget& operator=(const SoftwareDrawTarget&) = delete;

    SDL_Surface* Surface() const { return surface_; }
    int Width() const override;
    int Height() const override;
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
    void DrawGlitch(Picture* picture, bool opaque, const Vertex (&v)[4], const Glitch& glitch) override;
    void Finish() override { ApplyClear(); }

    // The pixel (x, y) of the picture, 0xAARRGGBB; throws std::out_of_range outside it.
    std::uint32_t PixelAt(int x, int y) const;

private:
    struct SoftPicture;
    struct UprightMap;

    std::uint32_t* Row(int y) const { return rows_ + static_cast<std::ptrdiff_t>(y) * stride_; }
    // Whole pixels of the current destination (the picture or a layer).
    SDL_Rect Bounds() const { return {0, 0, width_, height_}; }
    void ApplyClear();
    // The quad covers the whole picture and nothing is clipped.
    bool CoversAll(const Vertex (&v)[4]) const;
    void DrawUpright(const SoftPicture* p, bool opaque, const Vertex (&v)[4], SDL_Color c);
    void DrawAffine(const SoftPicture* p, const Vertex (&v)[4], SDL_Color c);

    SDL_Surface* surface_ = nullptr;
    // Where draws go: the surface, or a layer between BeginLayer and EndLayer.
    std::uint32_t* rows_ = nullptr;
    std::ptrdiff_t stride_ = 0;  // in pixels
    int width_ = 0;
    int height_ = 0;
    SoftPicture* layer_ = nullptr;
    bool layerFresh_ = false;  // the layer is still all transparent
    SDL_Rect screenClip_{};  // the surface's clip while a layer is drawn
    SDL_Rect clip_{};
    // A clear waits for the first quad: a picture that covers everything makes it needless.
    bool clearPending_ = false;
    std::uint32_t clearColor_ = 0;
    std::vector<int> columns_;  // texel column of each pixel of the quad being drawn
    std::vector<std::uint32_t> glitchRow_;  // one shifted row of a glitch
    std::vector<std::uint32_t> texels_;     // one texture row of the quad being drawn, gathered and tinted
    std::vector<std::uint16_t> premultiplied_;  // the same ready to blend: channels times alpha
    std::vector<std::uint8_t> complements_;     // and 255 - alpha
};

}  // namespace engine
