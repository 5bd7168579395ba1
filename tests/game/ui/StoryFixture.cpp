/*
 * Builds the asked windows over the test dialogues and atlases, then runs frames until the tables
 * are read and starts the visit.
 */
#include "StoryFixture.h"

#include <filesystem>

#include "engine/assets/SpriteAtlas.h"

namespace game_test {

namespace {

const std::filesystem::path StoryData = std::filesystem::path(FS_TEST_DATA) / "story";

}  // namespace

StoryFixture::StoryFixture(const std::vector<std::string>& windows)
    : GameFixture(std::filesystem::path(FS_SOURCE_ASSETS) / "Resources", {StoryData / "Dialogues", StoryData / "Atlases"}) {
    BuildScene([&](engine::Node& canvas) {
        for (const auto& w : windows) FromTemplate<moxly::ZUIWin>(w, canvas);
    });
    // The path lies in the overlaid "Atlases" folder, so this loads the test atlas.
    res->SpriteAtlases["ItemIcon"] = engine::Resources::Load<engine::SpriteAtlas>("Atlases/ItemIcon");
    // The configuration tables are read two frames after start.
    RunUntil([this] { return data->Config.HasValue(); });
    NewVisit();
}

}  // namespace game_test
