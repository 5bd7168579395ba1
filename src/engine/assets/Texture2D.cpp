#include "engine/assets/Texture2D.h"

#include "engine/assets/PicturesAhead.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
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

namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

// The rows of a surface already in RGBA32, copied once (no zero-filled buffer first).
std::vector<std::uint8_t> RowsOf(const SDL_Surface& s) {
    const auto row = static_cast<std::size_t>(s.w) * 4;
    const auto* src = static_cast<const std::uint8_t*>(s.pixels);
    if (static_cast<std::size_t>(s.pitch) == row) return {src, src + row * static_cast<std::size_t>(s.h)};
    std::vector<std::uint8_t> out;
    out.reserve(row * static_cast<std::size_t>(s.h));
    for (int y = 0; y < s.h; ++y) {
        const auto* r = src + static_cast<std::ptrdiff_t>(y) * s.pitch;
        out.insert(out.end(), r, r + row);
    }
    return out;
}

// An 8-bit palette picture looked up straight into RGBA, the colour's own alpha kept, as the
// library's conversion does. Empty when an index lies beyond the palette: the library's
// conversion then decides.
std::vector<std::uint8_t> ExpandPalette(const SDL_Surface& s) {
    const SDL_Palette& pal = *s.format->palette;
    std::uint8_t table[256][4] = {};
    for (int i = 0; i < pal.ncolors && i < 256; ++i) {
        const SDL_Color& c = pal.colors[i];
        table[i][0] = c.r;
        table[i][1] = c.g;
        table[i][2] = c.b;
        table[i][3] = c.a;
    }
    const auto w = static_cast<std::size_t>(s.w);
    // Row by row through a small buffer, so the picture's memory is written once.
    std::vector<std::uint8_t> row(w * 4);
    std::vector<std::uint8_t> out;
    out.reserve(row.size() * static_cast<std::size_t>(s.h));
    const auto* src = static_cast<const std::uint8_t*>(s.pixels);
    std::uint8_t seen = 0;  // the largest index used
    for (int y = 0; y < s.h; ++y) {
        const auto* r = src + static_cast<std::ptrdiff_t>(y) * s.pitch;
        std::uint8_t* dst = row.data();
        for (std::size_t x = 0; x < w; ++x, dst += 4) {
            const std::uint8_t i = r[x];
            seen = i > seen ? i : seen;
            std::memcpy(dst, table[i], 4);
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    if (seen >= pal.ncolors) return {};
    return out;
}

}  // namespace

Ref<Texture2D> Texture2D::Decode(const std::string& bytes, const std::string& source) {
    {
        int w = 0, h = 0;
        std::vector<std::uint8_t> pixels;
        if (PicturesAhead::Take(source, bytes, w, h, pixels)) return MakeRef<Texture2D>(w, h, std::move(pixels));
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) throw std::runtime_error("cannot read picture '" + source + "': " + SDL_GetError());
    SurfacePtr loaded(IMG_Load_RW(rw, 1), SDL_FreeSurface);
    if (!loaded) throw std::runtime_error("cannot decode picture '" + source + "': " + IMG_GetError());
    const int w = loaded->w;
    const int h = loaded->h;
    // Most pictures come out in RGBA32 or as a plain palette: their pixels are taken as they
    // are, which is what the conversion would give, without its full-size copy in between.
    const bool keyed = SDL_HasColorKey(loaded.get()) == SDL_TRUE;
    const bool locked = SDL_MUSTLOCK(loaded.get());
    if (!keyed && !locked && w > 0 && h > 0) {
        const Uint32 format = loaded->format->format;
        if (format == SDL_PIXELFORMAT_RGBA32) return MakeRef<Texture2D>(w, h, RowsOf(*loaded));
        if (format == SDL_PIXELFORMAT_INDEX8 && loaded->format->palette) {
            auto pixels = ExpandPalette(*loaded);
            if (!pixels.empty()) return MakeRef<Texture2D>(w, h, std::move(pixels));
        }
    }
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    if (!rgba) throw std::runtime_error("cannot convert picture '" + source + "': " + SDL_GetError());
    SDL_LockSurface(rgba.get());
    auto pixels = RowsOf(*rgba);
    SDL_UnlockSurface(rgba.get());
    return MakeRef<Texture2D>(rgba->w, rgba->h, std::move(pixels));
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
