#include "engine/assets/Texture2D.h"

#include <SDL.h>
#include <SDL_image.h>

#include <map>
#include <memory>
#include <stdexcept>

namespace engine {

namespace {

std::map<int, std::function<void(std::uint64_t)>>& DiscardListeners() {
    // Never destroyed: textures held by static objects may go after it otherwise.
    static auto* listeners = new std::map<int, std::function<void(std::uint64_t)>>;
    return *listeners;
}

void CheckSize(int width, int height, std::size_t bytes) {
    if (width < 0 || height < 0 || bytes != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        throw std::invalid_argument("texture of " + std::to_string(width) + "x" + std::to_string(height) + " needs " +
                                    "4 bytes per pixel");
    }
}

}  // namespace

Texture2D::Texture2D(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(width), height_(height), pixels_(std::move(rgba)) {
    CheckSize(width, height, pixels_.size());
}

Texture2D::~Texture2D() {
    if (width_ > 0 && height_ > 0) Discard();
}

void Texture2D::SetPixels(const std::vector<std::uint8_t>& rgba) {
    CheckSize(width_, height_, rgba.size());
    pixels_.assign(rgba.begin(), rgba.end());
    Apply();
}

void Texture2D::Reset(int width, int height, std::vector<std::uint8_t> rgba) {
    CheckSize(width, height, rgba.size());
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    Apply();
}

void Texture2D::Discard() {
    std::vector<std::uint8_t>().swap(pixels_);
    Apply();
    // A listener may remove itself (a cache going away); walk a copy.
    auto listeners = DiscardListeners();
    for (auto& [id, fn] : listeners) fn(InstanceId());
}

int Texture2D::AddDiscardListener(std::function<void(std::uint64_t)> listener) {
    static int next = 0;
    DiscardListeners().emplace(++next, std::move(listener));
    return next;
}

void Texture2D::RemoveDiscardListener(int id) { DiscardListeners().erase(id); }

Ref<Texture2D> Texture2D::Decode(const std::string& bytes, const std::string& source) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) throw std::runtime_error("cannot read picture '" + source + "': " + SDL_GetError());
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> loaded(IMG_Load_RW(rw, 1), SDL_FreeSurface);
    if (!loaded) throw std::runtime_error("cannot decode picture '" + source + "': " + IMG_GetError());
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> rgba(
        SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    if (!rgba) throw std::runtime_error("cannot convert picture '" + source + "': " + SDL_GetError());

    const int w = rgba->w;
    const int h = rgba->h;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    SDL_LockSurface(rgba.get());
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int y = 0; y < h; ++y) {
        std::copy_n(src + static_cast<std::ptrdiff_t>(y) * rgba->pitch, static_cast<std::size_t>(w) * 4,
                    pixels.begin() + static_cast<std::ptrdiff_t>(y) * w * 4);
    }
    SDL_UnlockSurface(rgba.get());
    return MakeRef<Texture2D>(w, h, std::move(pixels));
}

Color Texture2D::GetPixel(int x, int y) const {
    if (pixels_.empty()) throw std::logic_error("texture '" + Name() + "' has no pixels (released)");
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        throw std::out_of_range("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") outside texture '" +
                                Name() + "' of " + std::to_string(width_) + "x" + std::to_string(height_));
    }
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

}  // namespace engine
