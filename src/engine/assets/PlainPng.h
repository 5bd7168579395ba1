#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// The forms nearly every picture of the game is stored in, read straight into RGBA rows:
// 8-bit RGBA, and an 8-bit palette (its alpha, if any, spread to the pixels; a palette with
// just one clear colour is not read here, the image library keys it). The pixels are those the image
// library's load and RGBA conversion give, without their full-size copies; any other form, a
// damaged file or a warning of the PNG library gives nothing, and the caller decodes as before.
// Safe to call from several threads at once.
class PlainPng {
public:
    PlainPng() = delete;

    static bool Read(const std::string& bytes, int& width, int& height, std::vector<std::uint8_t>& rgba);
};

}  // namespace engine
