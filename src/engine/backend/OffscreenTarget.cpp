/*
 * Pairs an ARGB surface with a software renderer that draws into it, and writes surfaces out as
 * PNG. The object owns both from construction to destruction.
 */
#include "engine/backend/OffscreenTarget.h"

#include <SDL.h>
#include <SDL_image.h>

#include <stdexcept>

#include "engine/core/Log.h"

namespace engine {

OffscreenTarget::OffscreenTarget(int width, int height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) throw std::runtime_error(std::string("offscreen picture: ") + SDL_GetError());
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        // The message is copied before the cleanup call can replace it. The surface is freed by
        // hand because a throwing constructor never runs the destructor.
        std::string error = SDL_GetError();
        SDL_FreeSurface(surface_);
        throw std::runtime_error("offscreen renderer: " + error);
    }
}

OffscreenTarget::~OffscreenTarget() {
    // The renderer draws into the surface, so it is destroyed first.
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
}

int OffscreenTarget::Width() const { return surface_->w; }
int OffscreenTarget::Height() const { return surface_->h; }

bool OffscreenTarget::SavePng(const std::string& path) const { return SavePng(surface_, path); }

bool OffscreenTarget::SavePng(SDL_Surface* surface, const std::string& path) {
    if (!surface || IMG_SavePNG(surface, path.c_str()) != 0) {
        Log::Error("screenshot " + path + " not written: " + (surface ? IMG_GetError() : "no picture"));
        return false;
    }
    return true;
}

}  // namespace engine
