// The pictures and sounds that ship in assets/Resources (made by tools/make-art.py and
// tools/make-sounds.sh) load through Resources as the game expects them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/assets/Texture2D.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/LogLevel.h"
#include "support/LogCapture.h"
#include "support/ResourceRootScope.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

fs::path ShippedRoot() { return fs::path(FS_SOURCE_ASSETS) / "Resources"; }

// Points the resources at the real shipped folder instead of test data. TearDown empties the cache
// before the root scope ends.
class ShippedArtTest : public ::testing::Test {
protected:
    testing_support::ResourceRootScope root{ShippedRoot()};
    void TearDown() override { Resources::UnloadAll(); }
};

// Joins the captured warnings and errors into one text. Tests compare it with "", so a failure
// prints the offending lines.
std::string Errors(const testing_support::LogCapture& log) {
    std::string out;
    for (auto& l : log.Lines()) {
        if (l.level == LogLevel::Error || l.level == LogLevel::Warning) out += l.text + "\n";
    }
    return out;
}

// Every picture path (without ".png") under a folder of the shipped root.
std::vector<std::string> PicturesUnder(const std::string& folder) {
    std::vector<std::string> out;
    for (auto& e : fs::recursive_directory_iterator(ShippedRoot() / folder)) {
        if (!e.is_regular_file() || e.path().extension() != ".png") continue;
        // The generic form uses forward slashes on every platform, as resource paths do. Dropping
        // four characters removes ".png": "Imgs/BG/Shop.png" becomes "Imgs/BG/Shop".
        std::string rel = fs::relative(e.path(), ShippedRoot()).generic_string();
        out.push_back(rel.substr(0, rel.size() - 4));
    }
    // Directory iteration has no defined order; sorting keeps runs comparable.
    std::sort(out.begin(), out.end());
    return out;
}

// Looks for one pixel with alpha above zero inside the rectangle, whose right and bottom edges are
// excluded. The rectangle must lie within the picture, as indices are not checked. With four bytes
// a pixel and alpha last, pixel (2, 1) of a picture 8 wide is at (1 * 8 + 2) * 4 + 3 = 43.
bool AnyPixelVisible(const Texture2D& tex, Rect r) {
    const auto& px = tex.Pixels();
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y) {
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
            if (px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(tex.Width()) + static_cast<std::size_t>(x)) * 4 + 3] > 0) {
                return true;
            }
        }
    }
    return false;
}

// Starts at byte 3 and steps by 4, so it visits only the alpha bytes.
bool FullyOpaque(const Texture2D& tex) {
    const auto& px = tex.Pixels();
    for (std::size_t i = 3; i < px.size(); i += 4) {
        if (px[i] != 255) return false;
    }
    return true;
}

// If the file is missing, the stream yields nothing and parse throws, which fails the calling
// test.
nlohmann::json ReadConfig(const std::string& name) {
    std::ifstream in(ShippedRoot() / "Configs" / (name + ".json"));
    return nlohmann::json::parse(in);
}

}  // namespace

TEST_F(ShippedArtTest, EveryShippedPictureLoadsAsTextureAndSpriteWithoutComplaint) {
    testing_support::LogCapture log;
    std::vector<std::string> all;
    for (const char* folder : {"Imgs", "HeadIcons", "EndCG", "Atlases"}) {
        auto found = PicturesUnder(folder);
        // Without this an empty folder would pass, since the loop below would have nothing to
        // check.
        EXPECT_FALSE(found.empty()) << folder;
        all.insert(all.end(), found.begin(), found.end());
    }
    for (auto& path : all) {
        SCOPED_TRACE(path);
        auto tex = Resources::Load<Texture2D>(path);
        // Stops the test here because the next lines dereference the texture.
        ASSERT_TRUE(tex) << "no texture";
        EXPECT_GT(tex->Width(), 0);
        EXPECT_TRUE(AnyPixelVisible(*tex, {0, 0, static_cast<float>(tex->Width()), static_cast<float>(tex->Height())}));
        auto sprite = Resources::Load<Sprite>(path);
        ASSERT_TRUE(sprite) << "no sprite";
        EXPECT_EQ(sprite->Texture().Get(), tex.Get());  // an atlas next to a picture cuts that same picture
    }
    // The folders load whole as well (what the preloader does), atlases included.
    for (const char* folder : {"Imgs", "HeadIcons", "EndCG", "Atlases", "Audio"}) {
        // Audio appears only in this list, as the loop above looks for pictures.
        EXPECT_FALSE(Resources::LoadAll(folder).empty()) << folder;
    }
    // The capture has been open since the start, so a warning from any load above, single or by
    // folder, fails the test.
    EXPECT_EQ(Errors(log), "");
}

TEST_F(ShippedArtTest, ThePicturesTheGameNamesExistAtTheirSizes) {
    struct Want {
        std::string path;
        int width;   // 0: any
        int height;  // 0: any; -1: square
        bool opaque;
    };
    // The desks' 4 x 2.6 units make 400 x 260 pixels, so 440 x 320 leaves 20 pixels at each side
    // and 30 above and below. A change to a collider means changing its picture and this table
    // together.
    std::vector<Want> wants = {
        {"Imgs/BG/Shop", 1920, 1080, true},       {"Imgs/BG/Street", 1920, 1080, true},
        {"Imgs/BG/Rain", 1920, 1080, true},       {"Imgs/BG/Dark", 1920, 1080, true},
        {"EndCG/CG1-1", 1920, 1080, true},        {"EndCG/CG2-1", 1920, 1080, true},
        {"EndCG/CG3-1", 1920, 1080, true},
        // The map templates' pictures: desks the size of their colliders (4 x 2.6 units at
        // 100 pixels a unit, a little margin around), the code widget exactly its collider.
        {"Imgs/Maps/Street", 1920, 1080, true},   {"Imgs/Maps/Shop", 1920, 1080, true},
        {"Imgs/Maps/Black", 1920, 1080, true},    {"Imgs/Maps/DeskMake", 440, 320, false},
        {"Imgs/Maps/DeskMakeOutline", 440, 320, false}, {"Imgs/Maps/DeskTarot", 440, 320, false},
        {"Imgs/Maps/DeskTarotOutline", 440, 320, false}, {"Imgs/Maps/CodeWidget", 220, 120, false},
        {"Imgs/Maps/CodeWidgetGlitch", 220, 120, false}, {"Imgs/Maps/Alert", 0, -1, false},
        {"Imgs/UI/CardBack", 0, 0, false},        {"Imgs/UI/CardFront", 0, 0, false},
        {"Imgs/UI/Coin0", 0, -1, false},          {"Imgs/UI/Coin1", 0, -1, false},
        {"Imgs/UI/HeartFull", 0, -1, false},      {"Imgs/UI/HeartEmpty", 0, -1, false},
        {"Imgs/UI/PhoneMsg1", 0, 0, false},       {"Imgs/UI/PhoneMsg2", 0, 0, false},
        {"Imgs/UI/TitleLogo", 0, 0, false},       {"Imgs/UI/BookSpread", 0, 0, false},
    };
    for (const char* who : {"Lily", "Ken", "Mia", "Tom", "Mentor"}) {
        // Each name needs two pictures: a square head icon of any size and a figure of any shape.
        // Neither is opaque, so both also get the corner check below.
        wants.push_back({std::string("HeadIcons/") + who, 0, -1, false});
        wants.push_back({std::string("Imgs/Chara/") + who, 0, 0, false});
    }
    for (auto& w : wants) {
        SCOPED_TRACE(w.path);
        auto tex = Resources::Load<Texture2D>(w.path);
        ASSERT_TRUE(tex);
        if (w.width) {
            EXPECT_EQ(tex->Width(), w.width);
        }
        if (w.height > 0) {
            // The sign of height selects the check: positive is an exact size, negative demands a
            // square, and zero skips it.
            EXPECT_EQ(tex->Height(), w.height);
        } else if (w.height < 0) {
            EXPECT_EQ(tex->Height(), tex->Width());
        }
        if (w.opaque) {
            EXPECT_TRUE(FullyOpaque(*tex));
        } else {
            // Alpha is a fraction here, so the limit lets through stored values up to 2 (2 / 255
            // is about 0.008) but not 3.
            EXPECT_LT(tex->GetPixel(0, 0).a, 0.01f) << "a sprite keeps a see-through corner";
        }
    }
    // The full figures stand on a see-through ground so the map shows around them.
    auto figure = Resources::Load<Texture2D>("Imgs/Chara/Ken");
    ASSERT_TRUE(figure);
    // Samples the middle of the right edge, where a filled background would show even if the
    // corners were cut away.
    EXPECT_LT(figure->GetPixel(figure->Width() - 1, figure->Height() / 2).a, 0.01f);
}

TEST_F(ShippedArtTest, TheItemAtlasHoldsEveryIconTheTablesNameAndRoomForMore) {
    testing_support::LogCapture log;
    auto atlas = Resources::Load<SpriteAtlas>("Atlases/ItemIcon");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->Name(), "ItemIcon");  // the key the screens look it up by

    // A set, because several rows may name the same icon. A row without the expected field makes
    // at() throw, so it cannot slip through unnoticed.
    std::set<std::string> named;
    for (auto& row : ReadConfig("tbitem")) named.insert(row.at("Icon").get<std::string>());
    for (auto& row : ReadConfig("tbproduct")) {
        named.insert(row.at("Icon").get<std::string>());
        named.insert(row.at("IconBook").get<std::string>());
    }
    for (auto& name : named) EXPECT_TRUE(atlas->GetSprite(name)) << name;

    int materials = 0, products = 0, books = 0;
    const auto& sprites = atlas->Sprites();
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        const Sprite& s = *sprites[i];
        SCOPED_TRACE(s.Name());
        // Each comparison adds 1 or 0, so the three counters sort the sprites by name prefix in
        // one pass.
        materials += s.Name().starts_with("item_");
        products += s.Name().starts_with("prod_");
        books += s.Name().starts_with("book_");
        EXPECT_TRUE(AnyPixelVisible(*s.Texture(), s.TextureRect())) << "an empty cell";
        // Comparing only with earlier sprites covers each pair once and never a sprite with
        // itself.
        for (std::size_t j = 0; j < i; ++j) {
            Rect a = s.TextureRect(), b = sprites[j]->TextureRect();
            // Strict comparisons let cells touch: with cells 4 wide at x = 0 and x = 4, the second
            // test is 4 < 4, which is false, so they do not overlap.
            bool overlap = a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
            EXPECT_FALSE(overlap) << "overlaps " << sprites[j]->Name();
        }
    }
    EXPECT_GE(materials, 6);
    EXPECT_GE(products, 8);
    // Equal counts, together with the loop below that finds a book for each product, rule out a
    // book without a product as long as names are unique.
    EXPECT_EQ(books, products) << "every product has its book picture";
    for (auto& s : sprites) {
        if (s->Name().starts_with("prod_")) {
            // Cuts off the five characters of "prod_", so "prod_x" looks for "book_x".
            EXPECT_TRUE(atlas->GetSprite("book_" + s->Name().substr(5))) << s->Name();
        }
    }

    auto drop = Resources::Load<SpriteAtlas>("Imgs/UI/CoinDrop");
    ASSERT_TRUE(drop);
    // With exactly eight sprites and the names CoinDrop_0 to CoinDrop_7 all present, there is no
    // gap and no extra frame.
    EXPECT_EQ(drop->SpriteCount(), 8);
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(drop->GetSprite("CoinDrop_" + std::to_string(i))) << i;
    EXPECT_EQ(Errors(log), "");
}

TEST_F(ShippedArtTest, EveryClipTheCodePlaysLoadsShortSoftAndTheMusicLoops) {
    testing_support::LogCapture log;
    const std::vector<std::string> effects = {"mouseclick", "mouseselect", "cancel", "talk",       "typing",     "fast",
                                              "hit",        "robot",       "itemget", "magic",     "paper",      "put",
                                              "bookpage",   "coindrop_1",  "flipcard_1", "flipcard_2", "interferer"};
    // Gives the loudest sample as a fraction of full scale. Samples are widened to int first, so
    // -32768 counts as 32768 and gives 1.0.
    auto peak = [](const AudioClip& clip) {
        int p = 0;
        for (auto s : clip.Pcm16()) p = std::max(p, std::abs(static_cast<int>(s)));
        return p / 32768.0;
    };
    for (auto& name : effects) {
        SCOPED_TRACE(name);
        auto clip = Resources::Load<AudioClip>("Audio/" + name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->Name(), name);
        EXPECT_GT(clip->Length(), 0.0f);
        EXPECT_LT(clip->Length(), 2.0f) << "effects stay short";
        // 0.75 of full scale is a sample value of 24576, and 20 * log10(0.75) is about -2.5 dB.
        EXPECT_LT(peak(*clip), 0.75) << "effects stay below -2.5 dB";
    }
    auto bgm = Resources::Load<AudioClip>("Audio/BGM");
    ASSERT_TRUE(bgm);
    EXPECT_GE(bgm->Length(), 10.0f);
    EXPECT_LT(peak(*bgm), 0.75);
    // The loop's seam: both ends are near silence, so the restart does not click.
    const auto& pcm = bgm->Pcm16();
    // Guarantees that the first and last hundred samples are separate and that the index counted
    // back from the end cannot wrap below zero.
    ASSERT_GT(pcm.size(), 200u);
    for (std::size_t i = 0; i < 100; ++i) {
        // 800 of 32768 is about 2.4 percent of full scale.
        EXPECT_LT(std::abs(pcm[i]), 800) << "start " << i;
        EXPECT_LT(std::abs(pcm[pcm.size() - 1 - i]), 800) << "end " << i;
    }
    EXPECT_EQ(Errors(log), "");
}
