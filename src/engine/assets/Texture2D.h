#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"

namespace engine {

// A picture in memory: RGBA, 8 bits per channel, rows from the top. Backends upload it
// themselves; the asset needs no graphics device.
class Texture2D : public Asset {
public:
    Texture2D() = default;
    // Throws std::invalid_argument when the pixel count does not match the size.
    Texture2D(int width, int height, std::vector<std::uint8_t> rgba);

    // Decodes a PNG (or any format the image library reads); throws std::runtime_error
    // naming `source` when it cannot.
    static Ref<Texture2D> Decode(const std::string& bytes, const std::string& source);

    AssetKind Kind() const override { return AssetKind::Texture; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
    // Throws std::out_of_range outside the picture; (0, 0) is the top-left pixel.
    Color GetPixel(int x, int y) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace engine
