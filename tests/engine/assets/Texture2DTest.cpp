// Decoded pictures hold exactly the pixels of the image library's own RGBA conversion, whichever
// form the file decodes to (the common forms skip the conversion), and so do the pictures the
// plain PNG reader takes, decoded ahead on other threads.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/PlainPng.h"
#include "engine/assets/Texture2D.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

// What the library's load and conversion give, row by row without padding.
std::vector<std::uint8_t> LibraryPixels(const std::string& bytes, Uint32* decodedFormat) {
    SurfacePtr loaded(IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1), SDL_FreeSurface);
    if (!loaded) return {};
    *decodedFormat = loaded->format->format;
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    std::vector<std::uint8_t> out;
    const auto* p = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y) out.insert(out.end(), p + y * rgba->pitch, p + y * rgba->pitch + rgba->w * 4);
    return out;
}

std::string Png(SDL_Surface* s) {
    std::vector<char> buf(1 << 20);
    SDL_RWops* rw = SDL_RWFromMem(buf.data(), static_cast<int>(buf.size()));
    EXPECT_EQ(IMG_SavePNG_RW(s, rw, 0), 0) << IMG_GetError();
    auto size = static_cast<std::size_t>(SDL_RWtell(rw));
    SDL_RWclose(rw);
    return {buf.data(), size};
}

// A picture in the given form with every pixel different from its neighbours; odd widths give
// rows with padding in the library's surfaces.
SurfacePtr Pattern(Uint32 format, int w, int h, bool translucent) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, SDL_BITSPERPIXEL(format), format), SDL_FreeSurface);
    if (s->format->palette) {
        std::vector<SDL_Color> colors;
        for (int i = 0; i < 40; ++i) {
            colors.push_back({static_cast<Uint8>(i * 6), static_cast<Uint8>(255 - i * 5), static_cast<Uint8>(i * 37),
                              static_cast<Uint8>(translucent && i % 3 != 0 ? i * 6 : 255)});
        }
        SDL_SetPaletteColors(s->format->palette, colors.data(), 0, static_cast<int>(colors.size()));
    }
    SDL_LockSurface(s.get());
    auto* p = static_cast<std::uint8_t*>(s->pixels);
    const int bpp = s->format->BytesPerPixel;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            for (int b = 0; b < bpp; ++b) {
                int v = s->format->palette ? (x * 7 + y * 3) % 40 : (x * 31 + y * 17 + b * 89) % 256;
                p[y * s->pitch + x * bpp + b] = static_cast<std::uint8_t>(v);
            }
        }
    }
    SDL_UnlockSurface(s.get());
    return s;
}

struct Decoded {
    Uint32 form = 0;  // what the library decoded the file to
    bool plain = false;  // the plain reader took it
};

Decoded ExpectSameAsLibrary(const std::string& bytes, const std::string& what) {
    Decoded d;
    auto expected = LibraryPixels(bytes, &d.form);
    EXPECT_FALSE(expected.empty()) << what;
    auto tex = Texture2D::Decode(bytes, what);
    EXPECT_EQ(tex->Pixels().size(), expected.size()) << what;
    EXPECT_TRUE(tex->Pixels() == expected) << what << " decoded as " << SDL_GetPixelFormatName(d.form);
    int w = 0, h = 0;
    std::vector<std::uint8_t> plain;
    d.plain = PlainPng::Read(bytes, w, h, plain);
    if (d.plain) {
        EXPECT_EQ(w, tex->Width()) << what;
        EXPECT_EQ(h, tex->Height()) << what;
        EXPECT_TRUE(plain == expected) << what << " read plainly";
    }
    return d;
}

TEST(Texture2DTest, DecodedPixelsMatchTheLibraryConversionInEveryForm) {
    struct Case {
        const char* name;
        Uint32 format;
        bool translucent;  // palette colours with alpha
        bool colorKey;
        Uint32 decodedAs;
        bool plain;  // read by the plain reader
    };
    const Case cases[] = {
        {"palette", SDL_PIXELFORMAT_INDEX8, false, false, SDL_PIXELFORMAT_INDEX8, true},
        {"palette with translucent colours", SDL_PIXELFORMAT_INDEX8, true, false, SDL_PIXELFORMAT_RGBA32, true},
        {"rgba", SDL_PIXELFORMAT_RGBA32, false, false, SDL_PIXELFORMAT_RGBA32, true},
        {"argb", SDL_PIXELFORMAT_ARGB8888, false, false, SDL_PIXELFORMAT_RGBA32, true},
        {"rgb", SDL_PIXELFORMAT_RGB24, false, false, SDL_PIXELFORMAT_RGB24, false},
        {"rgb with a transparent colour", SDL_PIXELFORMAT_RGB24, false, true, SDL_PIXELFORMAT_RGB24, false},
    };
    for (const Case& c : cases) {
        for (int w : {1, 3, 64, 67}) {
            SurfacePtr s = Pattern(c.format, w, 5, c.translucent);
            if (c.colorKey) SDL_SetColorKey(s.get(), SDL_TRUE, s->format->palette ? 3 : SDL_MapRGB(s->format, 31, 17, 89));
            std::string what = std::string(c.name) + " " + std::to_string(w) + " wide";
            // The form checks that each case reaches the path it is meant for.
            Decoded d = ExpectSameAsLibrary(Png(s.get()), what);
            EXPECT_EQ(d.form, c.decodedAs) << what << " decoded as " << SDL_GetPixelFormatName(d.form);
            EXPECT_EQ(d.plain, c.plain) << what;
        }
    }
}

void Append(png_structp png, png_bytep data, png_size_t n) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), n);
}

// An 8-bit palette PNG of `colours` colours, its first alphas.size() with those alphas, pixel
// (x, y) of index (x * 7 + y * 3) % range; the first pixel is of index range - 1.
std::string PalettePng(int w, int h, int colours, const std::vector<png_byte>& alphas, int range) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_color> palette;
    for (int i = 0; i < colours; ++i) {
        palette.push_back({static_cast<png_byte>(i * 6), static_cast<png_byte>(255 - i * 5), static_cast<png_byte>(i * 37)});
    }
    std::vector<png_byte> pixels(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) pixels[static_cast<std::size_t>(y) * w + x] = static_cast<png_byte>((x * 7 + y * 3) % range);
    }
    pixels[0] = static_cast<png_byte>(range - 1);
    std::vector<png_bytep> rows;
    for (int y = 0; y < h; ++y) rows.push_back(pixels.data() + static_cast<std::size_t>(y) * w);
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_set_write_fn(png, &out, Append, nullptr);
        png_set_check_for_invalid_index(png, 0);
        png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_PALETTE,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_PLTE(png, info, palette.data(), colours);
        if (!alphas.empty()) png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
        png_write_info(png, info);
        png_write_image(png, rows.data());
        png_write_end(png, nullptr);
    } else {
        ADD_FAILURE() << "the test picture could not be written";
    }
    png_destroy_write_struct(&png, &info);
    return out;
}

// Palette transparency as the files hold it: the library keeps one clear colour among opaque
// ones as a colour key (the plain reader leaves those to it), spreads any other to RGBA.
TEST(Texture2DTest, PaletteTransparencyMatchesTheLibrary) {
    struct Case {
        const char* name;
        std::vector<png_byte> alphas;
        int range;  // indices used: 0 .. range - 1
        bool plain;
    };
    const Case cases[] = {
        {"one clear colour", {255, 255, 255, 0}, 40, false},
        {"two clear colours", {0, 255, 0}, 40, true},
        {"translucent colours", {10, 128, 250}, 40, true},
        {"all opaque, listed", {255, 255}, 40, true},
        {"indices past the palette", {}, 60, false},
    };
    for (const Case& c : cases) {
        for (int w : {1, 5, 67}) {
            std::string what = std::string(c.name) + " " + std::to_string(w) + " wide";
            if (c.range > 40) {
                // The library may refuse such a file; the plain reader must, to leave it to the library.
                int pw = 0, ph = 0;
                std::vector<std::uint8_t> px;
                EXPECT_FALSE(PlainPng::Read(PalettePng(w, 4, 40, c.alphas, c.range), pw, ph, px)) << what;
                continue;
            }
            EXPECT_EQ(ExpectSameAsLibrary(PalettePng(w, 4, 40, c.alphas, c.range), what).plain, c.plain) << what;
        }
    }
}

TEST(Texture2DTest, ShippedPicturesDecodeAsTheLibraryConvertsThem) {
    int pictures = 0;
    for (auto& e : fs::recursive_directory_iterator(fs::path(FS_SOURCE_ASSETS) / "Resources")) {
        if (!e.is_regular_file() || e.path().extension() != ".png") continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        // The game's pictures are all in the forms the plain reader takes.
        EXPECT_TRUE(ExpectSameAsLibrary(bytes.str(), e.path().string()).plain) << e.path();
        ++pictures;
    }
    EXPECT_GT(pictures, 0);
}

TEST(Texture2DTest, UndecodableBytesNameTheSource) {
    try {
        Texture2D::Decode("not a picture", "Imgs/Broken.png");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("cannot decode picture 'Imgs/Broken.png'"), std::string::npos) << e.what();
    }
}

}  // namespace
