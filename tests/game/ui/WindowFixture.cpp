/*
 * Builds the asked windows over the test dialogues, waits for the tables, then adds what depends
 * on them: the atlas and the game manager with its skeletons. The visit is started last and the
 * notes cleared after it.
 */
#include "WindowFixture.h"

#include <filesystem>

#include "engine/assets/SkeletonData.h"
#include "engine/assets/SpriteAtlas.h"

namespace game_test {

namespace {

// Every sprite name the shipped tables use, each a 160 x 120 picture without texture.
engine::Ref<engine::SpriteAtlas> StandInAtlas(const cfg::Tables& t) {
    auto atlas = engine::MakeRef<engine::SpriteAtlas>();
    atlas->SetName("ItemIcon");
    auto add = [&](const std::string& name) {
        // Keeps one sprite per name when items and products share an icon.
        if (atlas->GetSprite(name)) return;
        auto s = engine::MakeRef<engine::Sprite>(engine::Ref<engine::Texture2D>(), engine::Rect{0, 0, 160, 120});
        s->SetName(name);
        atlas->AddSprite(s);
    };
    for (const auto* item : t.TbItem.DataList()) add(item->Icon);
    for (const auto* p : t.TbProduct.DataList()) {
        add(p->Icon);
        add(p->IconBook);
    }
    return atlas;
}

}  // namespace

WindowFixture::WindowFixture(const std::vector<std::string>& windows)
    : GameFixture(std::filesystem::path(FS_SOURCE_ASSETS) / "Resources",
                  {std::filesystem::path(FS_TEST_DATA) / "story" / "Dialogues"}) {
    BuildScene([&](engine::Node& canvas) {
        for (const auto& w : windows) FromTemplate<moxly::ZUIWin>(w, canvas);
    });
    // EXPECT is used because ASSERT returns from its function with a form a constructor doesn't
    // allow.
    EXPECT_TRUE(RunUntil([this] { return data->Config.HasValue(); })) << "the tables did not load";
    res->SpriteAtlases["ItemIcon"] = StandInAtlas(*data->Config);
    {
        // The game manager after the start-up chain, which it would otherwise end by showing
        // its first window.
        engine::Scene::Batch batch(scene);
        auto map = BuildMap();
        game = managers->AddComponent<ZMgrGame>();
        // Set in the same batch that adds the manager, together with the skeletons below, which
        // are keyed by the spine name of each character's row.
        game->TransMap = map;
        for (const auto* row : data->Config->TbChara.DataList()) {
            game->Spines.Add(row->Spine, engine::Resources::Load<engine::SkeletonData>("Skeletons/" + row->Spine));
        }
    }
    NewVisit();
    Settle();
    // Comes after Settle, so that what the new visit sets off in those frames is forgotten too.
    ClearNotes();
}

}  // namespace game_test
