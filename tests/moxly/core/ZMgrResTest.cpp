#include <gtest/gtest.h>

#include <string>

#include "engine/assets/ResourcePathError.h"
#include "engine/assets/Resources.h"
#include "engine/assets/StreamingAssets.h"
#include "engine/core/Scene.h"
#include "engine/serial/SceneFile.h"
#include "moxly/ZPreloadRes.h"
#include "moxly/managers/ZMgrRes.h"
#include "support/LogCapture.h"

using namespace engine;
using moxly::ZMgrRes;
using moxly::ZPreloadRes;

namespace {

class ZMgrResTest : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::SetRoot(std::string(FS_TEST_DATA) + "/resources");
        StreamingAssets::SetRoot(std::string(FS_TEST_DATA) + "/streaming");
    }
    void TearDown() override { Resources::UnloadAll(); }

    // The preloader comes first in the file; the manager's earlier order still creates it first.
    static std::string SceneWith(const std::string& preloadFields) {
        return R"({"nodes": [{"name": "Preload", "components": [{"type": "ZPreloadRes", "fields": )" + preloadFields +
               R"(}]}, {"name": "Managers", "components": [{"type": "ZMgrRes"}]}]})";
    }
};

// A texture kind of its own, as render textures are.
class FakeRenderTexture : public Texture2D {
public:
    AssetKind Kind() const override { return AssetKind::RenderTexture; }
};

}  // namespace

TEST_F(ZMgrResTest, FoldersThenSinglesByKindFirstNameWins) {
    Scene scene;
    SceneFile::LoadText(scene,
                        SceneWith(R"({"ResDirsRel": ["Preload/A", "Nowhere", "Preload/B"],
                                      "ResSingleList": ["Preload/Single/click", null, "Imgs/red", "Texts/hello"]})"),
                        "preload.scene.json");
    ZMgrRes& res = *ZMgrRes::Ins;
    // The folder's clip wins over the later folder's and the single asset of the same name.
    ASSERT_EQ(res.Audios.count("click"), 1u);
    EXPECT_FLOAT_EQ(res.Audios.at("click")->Length(), 0.1f);
    EXPECT_EQ(res.Audios.at("click"), Resources::Load<AudioClip>("Preload/A/click"));
    // A clip and a texture of one name both stay, each in its cache.
    EXPECT_TRUE(res.Audios.count("room"));
    EXPECT_TRUE(res.Textures.count("room"));
    // The atlas and the picture it cuts from; sprites, texts and others are ignored.
    ASSERT_TRUE(res.SpriteAtlases.count("ItemIcon"));
    EXPECT_TRUE(res.SpriteAtlases.at("ItemIcon")->GetSprite("1002"));
    EXPECT_TRUE(res.Textures.count("ItemIcon"));
    EXPECT_TRUE(res.Prefabs.count("Bubble"));
    EXPECT_TRUE(res.Textures.count("red"));
    EXPECT_EQ(res.Textures.size(), 3u);
    EXPECT_EQ(res.Audios.size(), 2u);
    EXPECT_EQ(res.SpriteAtlases.size(), 1u);
    EXPECT_EQ(res.Prefabs.size(), 1u);
    EXPECT_THROW((void)res.SpriteAtlases.at("Missing"), std::out_of_range);
}

TEST_F(ZMgrResTest, LoadOnAwakeOffRenderTexturesAndSeveralPreloaders) {
    Scene scene;
    SceneFile::LoadText(scene, SceneWith(R"({"LoadOnAwake": false, "ResDirsRel": ["Preload/A"]})"), "off.scene.json");
    ZMgrRes& res = *ZMgrRes::Ins;
    EXPECT_TRUE(res.Textures.empty() && res.Audios.empty() && res.SpriteAtlases.empty() && res.Prefabs.empty());

    // A render texture is no plain texture.
    auto render = MakeRef<FakeRenderTexture>();
    render->SetName("rt");
    auto single = Node::Create("Single")->AddComponent<ZPreloadRes>();
    EXPECT_TRUE(res.Textures.empty());
    single->ResSingleList = {render, Resources::Load<AudioClip>("Preload/B/click")};
    single->LoadAsset();
    EXPECT_TRUE(res.Textures.empty());
    EXPECT_FLOAT_EQ(res.Audios.at("click")->Length(), 0.2f);

    // A later preloader adds to the same caches; what is there already stays.
    SceneFile::LoadText(scene, R"({"nodes": [{"name": "P3", "components": [{"type": "ZPreloadRes",
        "fields": {"ResDirsRel": ["Preload/A"]}}]}]})", "more.scene.json");
    EXPECT_FLOAT_EQ(res.Audios.at("click")->Length(), 0.2f);
    EXPECT_TRUE(res.Audios.count("room"));
    EXPECT_TRUE(res.Textures.count("room"));
}

TEST_F(ZMgrResTest, AFolderPathLeavingTheRootIsReportedAndTheRestLoads) {
    testing_support::LogCapture log;
    Scene scene;
    SceneFile::LoadText(scene, SceneWith(R"({"ResDirsRel": ["../Preload/A", "Preload/B"]})"), "bad.scene.json");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'..' leaves the root"));
    EXPECT_FLOAT_EQ(ZMgrRes::Ins->Audios.at("click")->Length(), 0.2f);
}

TEST_F(ZMgrResTest, StreamingAssetsTextCompletesWithTextOrNothing) {
    testing_support::LogCapture log;
    Scene scene;
    auto ok = ZMgrRes::LoadStreamingAssetsText("note.txt");
    auto missing = ZMgrRes::LoadStreamingAssetsText("none.txt");
    EXPECT_FALSE(ok->IsDone());
    scene.Frame(0.016);
    ASSERT_TRUE(ok->IsDone());
    EXPECT_EQ(ok->Result(), std::optional<std::string>("shipped text"));
    ASSERT_TRUE(missing->IsDone());
    EXPECT_FALSE(missing->Result().has_value());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "none.txt"));

    auto escape = ZMgrRes::LoadStreamingAssetsText("../resources/Texts/hello.txt");
    ASSERT_TRUE(escape->IsDone());
    ASSERT_TRUE(escape->Exception());
    EXPECT_THROW(std::rethrow_exception(escape->Exception()), ResourcePathError);
}
