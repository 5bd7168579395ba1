/*
 * Renders a room built in code and compares the whole frame, pixel by pixel, with a stored PNG.
 * One test draws the room directly under a translucent panel; the other captures it through the
 * camera into a texture and shows that full-screen with the glitch on. Both build the scene with
 * BuildRoom after creating the RenderTestScene and finish in ExpectPicture. A change to any
 * colour, size or position here therefore needs new expected pictures.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "RenderTestScene.h"
#include "engine/assets/SkeletonData.h"
#include "engine/backend/ImageFile.h"
#include "engine/media/RenderTexture.h"
#include "engine/media/SkeletonAnimation.h"
#include "engine/media/SkeletonRenderTexture.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/ui/Camera.h"

using namespace engine;

namespace {

// Pictures made in code, so the expected screenshots depend on nothing else.
Ref<Sprite> Picture(int w, int h, const std::function<std::uint32_t(int, int)>& rgba) {
    std::vector<std::uint8_t> px;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint32_t v = rgba(x, y);
            // Splits 0xRRGGBBAA into bytes from the top down, giving the R, G, B, A order that
            // Texture2D takes.
            for (int shift : {24, 16, 8, 0}) px.push_back(static_cast<std::uint8_t>((v >> shift) & 255));
        }
    }
    return Sprite::Whole(MakeRef<Texture2D>(w, h, std::move(px)));
}

std::uint32_t Rgb(int r, int g, int b, int a = 255) {
    return (static_cast<std::uint32_t>(r) << 24) | (static_cast<std::uint32_t>(g) << 16) | (static_cast<std::uint32_t>(b) << 8) |
           static_cast<std::uint32_t>(a);
}

// A room: a wall with a window, floor boards; a desk in front (a top and two legs on clear
// pixels) glowing under the pointer; a visitor (head and body) standing half faded in.
void BuildRoom() {
    auto cam = Node::Create("Main Camera");
    cam->SetPosition({0, 0, -10});
    // Half the view height is 5.4 units, so 10.8 units fill 1080 pixels, 100 to a unit.
    cam->AddComponent<Camera>()->orthographicSize = 5.4f;
    auto map = Node::Create("Map")->AddComponent<SpriteRenderer>();
    map->SetSprite(Picture(1920, 1080, [](int x, int y) {
        // Boards are 40 rows high: y 799 gives 39 / 40 = 0, the lighter colour, and y 800 gives 1,
        // the darker.
        if (y > 760) return ((y - 760) / 40) % 2 ? Rgb(92, 58, 40) : Rgb(104, 66, 46);  // floor boards
        bool window = x > 760 && x < 1160 && y > 140 && y < 560;
        // The bars fall at the left edge and at x 960 to 967, and at the top edge and y 350 to
        // 357; the right and bottom edges get none.
        if (window) return (x - 760) % 200 < 8 || (y - 140) % 210 < 8 ? Rgb(200, 160, 60) : Rgb(24, 28, 70);
        return ((x / 60 + y / 60) % 2) ? Rgb(70, 40, 100) : Rgb(64, 36, 92);  // wall
    }));
    auto desk = Node::Create("Desk");
    // Centred on pixel (410, 820), so the desk covers x 210 to 610 and y 700 to 940.
    desk->SetPosition({-5.5f, -2.8f, 0});
    auto deskSr = desk->AddComponent<SpriteRenderer>();
    deskSr->sortingOrder = 1;
    deskSr->SetSprite(Picture(400, 240, [](int x, int y) {
        bool top = y < 60;
        bool leg = y >= 60 && ((x > 30 && x < 70) || (x > 330 && x < 370));
        return top ? Rgb(140, 90, 60) : leg ? Rgb(110, 70, 48) : Rgb(0, 0, 0, 0);
    }));
    deskSr->SetMaterialFloat("_OutlineAlpha", 1);
    auto data = MakeRef<SkeletonData>();
    data->SetName("Visitor");
    data->SetPicture(Picture(300, 600, [](int x, int y) {
        float dx = static_cast<float>(x - 150), dy = static_cast<float>(y - 120);
        if (dx * dx + dy * dy < 90 * 90) return Rgb(240, 200, 170);                           // face
        // The robe widens by one pixel a side every four rows: half-width 40 at y 221, 134 at y
        // 599. The face ends at y 209, which leaves clear rows between them.
        if (y > 220 && std::abs(x - 150) < 40 + (y - 220) / 4) return Rgb(60, 120, 170);  // robe
        return Rgb(0, 0, 0, 0);
    }));
    data->AddAnimation({"Breath", 2});
    auto visitor = Node::Create("Spine");
    visitor->SetPosition({3, -1.5f, 0});
    auto sk = visitor->AddComponent<SkeletonAnimation>();
    sk->sortingOrder = 2;
    sk->SetSkeletonDataAsset(data);
    sk->Initialize(true);
    sk->GetAnimationState().SetAnimation(0, "Breath", true);
    // An alpha between 0 and 1 has the parts composed in a layer first, so the body does not show
    // through the head.
    visitor->AddComponent<SkeletonRenderTexture>()->color = Color(1, 1, 1, 0.7f);
}

// Pixels go row by row, so entry i matches bytes i * 4 onward of the expected picture. Alpha is
// masked off because only colour is compared.
std::vector<std::uint32_t> Grab(const RenderTestScene& s) {
    std::vector<std::uint32_t> px;
    for (int y = 0; y < 1080; ++y) {
        for (int x = 0; x < 1920; ++x) px.push_back(s.target.PixelAt(x, y) & 0xFFFFFFu);
    }
    return px;
}

// Compares the drawn frame with the committed picture; the frame is written beside the test
// binary either way, to be looked at (and copied over the expectation when a change is meant).
void ExpectPicture(const RenderTestScene& s, const std::string& name) {
    std::string actual = "picture-" + name + ".png";
    // Saved ahead of the assertions, so a missing or wrongly sized expectation still leaves the
    // frame to look at.
    ImageFile::Save(s.target.Surface(), actual);
    std::string expectedPath = std::string(FS_TEST_DATA) + "/media/Expected/" + name + ".png";
    std::ifstream in(expectedPath, std::ios::binary);
    ASSERT_TRUE(in) << "no expected picture " << expectedPath << "; the frame is in " << std::filesystem::absolute(actual);
    std::stringstream bytes;
    bytes << in.rdbuf();
    auto expected = Texture2D::Decode(bytes.str(), expectedPath);
    // The loop below indexes the expected bytes by the frame's 1920 x 1080 pixels, so the size has
    // to match first.
    ASSERT_EQ(expected->Width(), 1920);
    ASSERT_EQ(expected->Height(), 1080);
    auto got = Grab(s);
    int differing = 0;
    const auto& e = expected->Pixels();
    for (std::size_t i = 0; i < got.size(); ++i) {
        // The cast to int lets the difference go negative before abs.
        int dr = std::abs(static_cast<int>((got[i] >> 16) & 255) - e[i * 4]);
        int dg = std::abs(static_cast<int>((got[i] >> 8) & 255) - e[i * 4 + 1]);
        int db = std::abs(static_cast<int>(got[i] & 255) - e[i * 4 + 2]);
        // The worst channel decides: a difference of 2 passes, while 92 against 95 counts the
        // pixel as differing.
        differing += std::max({dr, dg, db}) > 2 ? 1 : 0;
    }
    EXPECT_EQ(differing, 0) << name << ": compare " << std::filesystem::absolute(actual) << " with " << expectedPath;
}

}  // namespace

TEST(WorldPictureTest, TheRoomWithAGlowingDeskAndAVisitorLooksAsExpected) {
    RenderTestScene s;
    BuildRoom();
    // Covers y 900 to 1060, so the lower ends of the desk legs and of the visitor show faintly
    // through it.
    s.AddImage("Panel", nullptr, 0, -440, 1200, 160, Color(0.1f, 0.1f, 0.15f, 0.85f));
    s.Draw();
    ExpectPicture(s, "room");
}

TEST(WorldPictureTest, TheGlitchOfACapturedRoomLooksAsExpected) {
    RenderTestScene s;
    BuildRoom();
    s.scene.Frame(1.0 / 60.0);
    auto rt = MakeRef<RenderTexture>(1920, 1080);
    auto cam = Camera::Main();
    cam->targetTexture = rt;
    cam->Render();
    // A camera with a target texture shows no world on the screen, so it is cleared once the
    // capture is done.
    cam->targetTexture = nullptr;
    auto img = s.Add("RImgRender", nullptr, 0, 0, 1920, 1080);
    auto raw = img->AddComponent<RawImage>();
    raw->SetTexture(rt);
    raw->SetMaterialFloat("_UseGlitch", 1);
    // Successive draws glitch differently, so the expected picture belongs to this one draw; a
    // second would not match it.
    s.Draw();
    ExpectPicture(s, "glitch");
}
