#pragma once

#include <string>

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

// A picture in memory with SDL's software renderer drawing into it: no window and no video
// driver needed.
class OffscreenTarget {
public:
    // Throws std::runtime_error when SDL cannot make the surface or the renderer.
    OffscreenTarget(int width, int height);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    SDL_Renderer* Renderer() const { return renderer_; }
    SDL_Surface* Surface() const { return surface_; }
    int Width() const;
    int Height() const;

    // Writes the picture as a PNG; logs and returns false when it cannot.
    bool SavePng(const std::string& path) const;
    // Writes any surface as a PNG; logs and returns false when it cannot.
    static bool SavePng(SDL_Surface* surface, const std::string& path);

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

}  // namespace engine
