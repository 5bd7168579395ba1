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
    void DrawQuad(Picture* picture, bool opaque, const Vertex (&v)[4]) override;
    void Finish() override { ApplyClear(); }

private:
    struct SoftPicture;

    std::uint32_t* Row(int y) const;
    void ApplyClear();
    void DrawUpright(const SoftPicture* p, bool opaque, const Vertex (&v)[4], SDL_Color c);
    void DrawAffine(const SoftPicture* p, const Vertex (&v)[4], SDL_Color c);

    SDL_Surface* surface_ = nullptr;
    SDL_Rect clip_{};
    // A clear waits for the first quad: a picture that covers everything makes it needless.
    bool clearPending_ = false;
    std::uint32_t clearColor_ = 0;
    std::vector<int> columns_;  // texel column of each pixel of the quad being drawn
};

}  // namespace engine
