// Pictures decoded ahead wait only while a hold lives and go only to a decode of the same file
// with the same bytes; loads through the resources take them and give the same textures.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/PicturesAhead.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Scene.h"
#include "engine/serial/SceneFile.h"
#include "engine/ui/Image.h"
#include "support/ResourceRootScope.h"
#include "support/TempDir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A w x h RGBA picture whose pixels depend on `seed`, saved as PNG.
void WritePicture(const fs::path& file, int w, int h, int seed) {
    fs::create_directories(file.parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    auto* p = static_cast<std::uint8_t*>(s->pixels);
    // The loop covers the row padding as well as the pixels, and each byte wraps at 256: with seed
    // 1 the first three bytes are 1, 14 and 27.
    for (int i = 0; i < s->pitch * h; ++i) p[i] = static_cast<std::uint8_t>(i * 13 + seed);
    ASSERT_EQ(IMG_SavePNG(s, file.string().c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
}

// Opens in binary mode so the bytes are exactly those on disk; the tests hand them to Take, which
// compares contents, and to reference decodes.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Each test gets its own temporary resource root. TearDown runs before the members are destroyed,
// so the cached assets go while the root and its files still exist. The member order matters too:
// root is built from dir, and scope from root.
class PicturesAheadTest : public ::testing::Test {
protected:
    testing_support::TempDir dir;
    fs::path root{dir.Path()};
    testing_support::ResourceRootScope scope{root};
    void TearDown() override { Resources::UnloadAll(); }
};

TEST_F(PicturesAheadTest, WaitOnlyWhileHeldAndOnlyForTheSameBytes) {
    const fs::path a = root / "Imgs" / "A.png", b = root / "Imgs" / "B.png";
    WritePicture(a, 5, 3, 1);
    WritePicture(b, 4, 4, 2);
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;

    PicturesAhead::Decode({a});  // no hold: nothing is kept
    EXPECT_EQ(PicturesAhead::Waiting(), 0u);
    {
        PicturesAhead::Hold outer;
        // A is listed twice and Missing.png was never written, yet the call succeeds and two
        // pictures wait: duplicates count once and absent files are skipped.
        PicturesAhead::Decode({a, b, a, root / "Imgs" / "Missing.png"});
        EXPECT_EQ(PicturesAhead::Waiting(), 2u);
        // A take with the wrong bytes fails and also drops the waiting picture, so the count falls
        // from 2 to 1 and only B is left.
        EXPECT_FALSE(PicturesAhead::Take(a.string(), Bytes(b), w, h, px)) << "other bytes";
        EXPECT_EQ(PicturesAhead::Waiting(), 1u);
        {
            PicturesAhead::Hold inner;
        }
        EXPECT_EQ(PicturesAhead::Waiting(), 1u) << "an inner hold's end drops nothing";
        ASSERT_TRUE(PicturesAhead::Take(b.string(), Bytes(b), w, h, px));
        EXPECT_EQ(w, 4);
        EXPECT_EQ(h, 4);
        EXPECT_TRUE(px == Texture2D::Decode(Bytes(b), "plain")->Pixels());
        EXPECT_FALSE(PicturesAhead::Take(b.string(), Bytes(b), w, h, px)) << "taken once";
        // Decodes A again so that something is still waiting when the outer hold ends; otherwise
        // the final check would pass trivially.
        PicturesAhead::Decode({a});
        EXPECT_EQ(PicturesAhead::Waiting(), 1u);
    }
    EXPECT_EQ(PicturesAhead::Waiting(), 0u) << "the outermost hold's end drops the rest";
}

TEST_F(PicturesAheadTest, LoadsTakeThePicturesDecodedAheadAndGiveTheSameTextures) {
    std::vector<std::string> names;
    for (int i = 0; i < 12; ++i) {
        // Sizes run from 17 x 9 to 28 x 20 and the seeds differ, so a picture handed to the wrong
        // name would show up in the pixel comparison.
        names.push_back("Imgs/P" + std::to_string(i));
        WritePicture(root / (names.back() + ".png"), 17 + i, 9 + i, i);
    }
    // A scene of images naming them (and one name twice, one with no file).
    std::string scene = R"({"nodes": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)";
    // Runs one step past the last name: the thirteenth image repeats names[0].
    for (std::size_t i = 0; i <= names.size(); ++i) {
        const std::string& n = i < names.size() ? names[i] : names[0];
        scene += std::string(i ? "," : "") + R"({"name": "I", "components": [{"type": "Image", "fields": {"sprite": ")" + n + R"("}}]})";
    }
    scene += R"(, {"name": "T", "components": [{"type": "Text", "fields": {"text": "Imgs/None"}}]}]}]})";
    Scene s;
    // Taken is a running total, so only the difference across the load is meaningful.
    std::size_t taken = PicturesAhead::Taken();
    SceneFile::LoadText(s, scene, "ahead.scene.json");
    // Thirteen images take twelve pictures, because the repeated name needs no second decode. The
    // Text's string looks like a path but adds nothing.
    EXPECT_EQ(PicturesAhead::Taken() - taken, names.size());
    EXPECT_EQ(PicturesAhead::Waiting(), 0u);
    auto images = s.FindComponents<Image>();
    ASSERT_EQ(images.size(), names.size() + 1);
    for (std::size_t i = 0; i < names.size(); ++i) {
        auto tex = images[i]->GetSprite()->Texture();
        EXPECT_TRUE(tex->Pixels() == Texture2D::Decode(Bytes(root / (names[i] + ".png")), "plain")->Pixels()) << names[i];
    }
    EXPECT_EQ(images.back()->GetSprite(), images.front()->GetSprite());

    // A whole folder loads alike.
    Resources::UnloadAll();
    // The cache was just emptied, so all twelve textures must be decoded, and taken, a second
    // time.
    taken = PicturesAhead::Taken();
    auto all = Resources::LoadAll<Texture2D>("Imgs");
    ASSERT_EQ(all.size(), names.size());
    EXPECT_EQ(PicturesAhead::Taken() - taken, names.size());
    EXPECT_EQ(PicturesAhead::Waiting(), 0u);
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Each texture is matched to its file through its own path, so the check does not depend
        // on the order LoadAll returns.
        EXPECT_TRUE(all[i]->Pixels() == Texture2D::Decode(Bytes(root / (all[i]->ResourcePath() + ".png")), "plain")->Pixels());
    }
}

}  // namespace
