#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"

namespace engine {

// A picture in memory: RGBA, 8 bits per channel, rows from the top. Backends upload it
// themselves; the asset needs no graphics device. Its pixels may change in place (a captured
// frame, an effect): every change bumps Version(), and whoever drew the picture before updates
// its own copy rather than making a new one.
class Texture2D : public Asset {
public:
    Texture2D() = default;
    // Throws std::invalid_argument when the pixel count does not match the size.
    Texture2D(int width, int height, std::vector<std::uint8_t> rgba);
    ~Texture2D() override;

    // Decodes a PNG (or any format the image library reads); throws std::runtime_error
    // naming `source` when it cannot.
    static Ref<Texture2D> Decode(const std::string& bytes, const std::string& source);

    AssetKind Kind() const override { return AssetKind::Texture; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
    // Throws std::out_of_range outside the picture; (0, 0) is the top-left pixel.
    Color GetPixel(int x, int y) const;

    std::uint64_t Version() const { return version_; }
    // New pixels of the same size, in place; throws std::invalid_argument when the count differs.
    void SetPixels(const std::vector<std::uint8_t>& rgba);
    // For writing the pixels directly; call Apply() when done.
    std::vector<std::uint8_t>& EditPixels() { return pixels_; }
    void Apply() { ++version_; }

    // Told when a texture's pixels are gone (released or destroyed), with its instance id, so
    // that copies made of it go at once. Returns an id for RemoveDiscardListener.
    static int AddDiscardListener(std::function<void(std::uint64_t)> listener);
    static void RemoveDiscardListener(int id);

protected:
    // A new size and pixels (an empty picture: 0 x 0 and none).
    void Reset(int width, int height, std::vector<std::uint8_t> rgba);
    // Frees the pixels; the size stays.
    void Discard();

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t version_ = 0;
};

}  // namespace engine
