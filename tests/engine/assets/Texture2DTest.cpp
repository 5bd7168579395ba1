// Decoded pictures hold exactly the pixels of the image library's own RGBA conversion, whichever
// form the file decodes to (the common forms skip the conversion).
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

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

// Returns the form the library decoded the file to.
Uint32 ExpectSameAsLibrary(const std::string& bytes, const std::string& what) {
    Uint32 decoded = 0;
    auto expected = LibraryPixels(bytes, &decoded);
    EXPECT_FALSE(expected.empty()) << what;
    auto tex = Texture2D::Decode(bytes, what);
    EXPECT_EQ(tex->Pixels().size(), expected.size()) << what;
    EXPECT_TRUE(tex->Pixels() == expected) << what << " decoded as " << SDL_GetPixelFormatName(decoded);
    return decoded;
}

TEST(Texture2DTest, DecodedPixelsMatchTheLibraryConversionInEveryForm) {
    struct Case {
        const char* name;
        Uint32 format;
        bool translucent;  // palette colours with alpha
        bool colorKey;
        Uint32 decodedAs;
    };
    const Case cases[] = {
        {"palette", SDL_PIXELFORMAT_INDEX8, false, false, SDL_PIXELFORMAT_INDEX8},
        {"palette with a transparent colour", SDL_PIXELFORMAT_INDEX8, false, true, SDL_PIXELFORMAT_INDEX8},
        {"palette with translucent colours", SDL_PIXELFORMAT_INDEX8, true, false, SDL_PIXELFORMAT_RGBA32},
        {"rgba", SDL_PIXELFORMAT_RGBA32, false, false, SDL_PIXELFORMAT_RGBA32},
        {"argb", SDL_PIXELFORMAT_ARGB8888, false, false, SDL_PIXELFORMAT_RGBA32},
        {"rgb", SDL_PIXELFORMAT_RGB24, false, false, SDL_PIXELFORMAT_RGB24},
        {"rgb with a transparent colour", SDL_PIXELFORMAT_RGB24, false, true, SDL_PIXELFORMAT_RGB24},
    };
    for (const Case& c : cases) {
        for (int w : {1, 3, 64, 67}) {
            SurfacePtr s = Pattern(c.format, w, 5, c.translucent);
            if (c.colorKey) SDL_SetColorKey(s.get(), SDL_TRUE, s->format->palette ? 3 : SDL_MapRGB(s->format, 31, 17, 89));
            std::string what = std::string(c.name) + " " + std::to_string(w) + " wide";
            // The form checks that each case reaches the path it is meant for.
            Uint32 decoded = ExpectSameAsLibrary(Png(s.get()), what);
            EXPECT_EQ(decoded, c.decodedAs) << what << " decoded as " << SDL_GetPixelFormatName(decoded);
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
        ExpectSameAsLibrary(bytes.str(), e.path().string());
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
