#include "engine/assets/PlainPng.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace engine {

namespace {

struct Input {
    const std::string* bytes;
    std::size_t at;
    bool warned;
};

void ReadBytes(png_structp png, png_bytep out, png_size_t n) {
    auto* in = static_cast<Input*>(png_get_io_ptr(png));
    if (n > in->bytes->size() - in->at) png_error(png, "the file ends early");
    std::memcpy(out, in->bytes->data() + in->at, n);
    in->at += n;
}

[[noreturn]] void Fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// A warning would have been printed by the library's own decode: that decode is left to run.
void Warn(png_structp png, png_const_charp) {
    if (auto* in = static_cast<Input*>(png_get_io_ptr(png))) in->warned = true;
}

struct Header {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int depth = 0;
    int type = 0;
    int interlace = 0;
    png_colorp palette = nullptr;
    int colours = 0;
    png_bytep alpha = nullptr;  // of the first `alphas` colours; the others are opaque
    int alphas = 0;
};

// The image library keeps a palette with one clear colour and the rest opaque as a palette with
// a colour key (left to it here); any other alpha it spreads to RGBA, as this reader does.
bool KeyedPalette(const Header& h) {
    int clear = 0;
    for (int i = 0; i < h.alphas; ++i) {
        if (h.alpha[i] == 0) ++clear;
        else if (h.alpha[i] != 255) return false;
    }
    return clear == 1;
}

// Only C objects live between setjmp and the library's longjmp.
bool ReadRows(png_structp png, png_infop info, Input& in, Header& h, std::vector<png_bytep>& rows,
              std::vector<std::uint8_t>& pixels) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, &in, ReadBytes);
    png_read_info(png, info);
    png_get_IHDR(png, info, &h.width, &h.height, &h.depth, &h.type, &h.interlace, nullptr, nullptr);
    const bool rgba = h.type == PNG_COLOR_TYPE_RGB_ALPHA;
    bool indexed = false;
    if (h.type == PNG_COLOR_TYPE_PALETTE && png_get_PLTE(png, info, &h.palette, &h.colours) != 0 && h.colours > 0) {
        if (png_get_valid(png, info, PNG_INFO_tRNS) != 0) png_get_tRNS(png, info, &h.alpha, &h.alphas, nullptr);
        indexed = !KeyedPalette(h);
    }
    if (h.depth != 8 || !(rgba || indexed) || h.width == 0 || h.height == 0 || h.width > 1u << 15 || h.height > 1u << 15) {
        return false;
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const std::size_t stride = static_cast<std::size_t>(h.width) * (rgba ? 4 : 1);
    if (png_get_rowbytes(png, info) != stride) return false;
    // Indexed rows go to the end of the buffer and are looked up in place, front to back.
    pixels.resize(static_cast<std::size_t>(h.width) * h.height * 4);
    std::uint8_t* base = pixels.data() + (rgba ? 0 : pixels.size() - stride * h.height);
    rows.resize(h.height);
    for (png_uint_32 y = 0; y < h.height; ++y) rows[y] = base + y * stride;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    return !in.warned;
}

}  // namespace

bool PlainPng::Read(const std::string& bytes, int& width, int& height, std::vector<std::uint8_t>& rgba) {
    if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) != 0) return false;
    Input in{&bytes, 0, false};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Warn);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    Header h;
    std::vector<png_bytep> rows;
    std::vector<std::uint8_t> pixels;
    bool ok = info && ReadRows(png, info, in, h, rows, pixels);
    if (ok && h.type == PNG_COLOR_TYPE_PALETTE) {
        // Colours past the palette's end are left to the library, as the plain lookup is.
        std::uint8_t table[256][4];
        std::memset(table, 0, sizeof table);
        for (int i = 0; i < h.colours && i < 256; ++i) {
            table[i][0] = h.palette[i].red;
            table[i][1] = h.palette[i].green;
            table[i][2] = h.palette[i].blue;
            table[i][3] = i < h.alphas ? h.alpha[i] : 255;
        }
        const std::size_t count = static_cast<std::size_t>(h.width) * h.height;
        const std::uint8_t* index = pixels.data() + pixels.size() - count;
        std::uint8_t* out = pixels.data();
        std::uint8_t seen = 0;
        for (std::size_t i = 0; i < count; ++i, out += 4) {
            const std::uint8_t k = index[i];  // read before the write reaches it: out <= index + i
            seen = k > seen ? k : seen;
            std::memcpy(out, table[k], 4);
        }
        ok = seen < h.colours;
    }
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (!ok) return false;
    width = static_cast<int>(h.width);
    height = static_cast<int>(h.height);
    rgba = std::move(pixels);
    return true;
}

}  // namespace engine
