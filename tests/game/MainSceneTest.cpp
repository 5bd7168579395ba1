/*
 * Loads the project's own assets, not the small test resources, and checks that they load and
 * start without a display. The fixture points the resource root at the source assets and the data
 * folder at a temporary directory, and captures the log. One test instantiates each template under
 * Maps and UI; the other loads the main scene, runs its start-up and then swaps maps through
 * ZMgrGame, looking for complaints after both stages.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Scene.h"
#include "engine/serial/SceneFile.h"
#include "engine/storage/Files.h"
#include "game/ZMgrGame.h"
#include "game/data/ZMgrData.h"
#include "moxly/managers/ZMgrUI.h"
#include "support/LogCapture.h"
#include "support/ResourceRootScope.h"
#include "support/TempDir.h"

namespace {

const std::filesystem::path Assets(FS_SOURCE_ASSETS);

// Errors and warnings.
std::vector<std::string> Complaints(const testing_support::LogCapture& log) {
    std::vector<std::string> out;
    for (const auto& line : log.Lines()) {
        // Returning the texts and not a count lets a failed comparison with the empty list print
        // the messages.
        if (line.level != engine::LogLevel::Error && line.level != engine::LogLevel::Warning) continue;
        out.push_back(line.text);
    }
    return out;
}

class MainSceneTest : public ::testing::Test {
protected:
    MainSceneTest() : root(Assets / "Resources") { engine::Files::SetDataFolder(dataDir.Path()); }

    testing_support::LogCapture log;
    testing_support::TempDir dataDir;
    testing_support::ResourceRootScope root;
};

TEST_F(MainSceneTest, EveryTemplateLoads) {
    engine::Scene scene;
    int count = 0;
    for (const auto& folder : {"Maps", "UI"}) {
        for (const auto& entry : std::filesystem::directory_iterator(Assets / "Resources" / folder)) {
            auto name = entry.path().filename().string();
            const std::string ext = ".template.json";
            // The size test comes first because the subtraction is unsigned and would wrap for a
            // name shorter than the extension.
            if (name.size() <= ext.size() || name.compare(name.size() - ext.size(), ext.size(), ext) != 0) continue;
            // A file Shop.template.json in Maps becomes "Maps/Shop", the form Resources::Load
            // takes.
            std::string path = std::string(folder) + "/" + name.substr(0, name.size() - ext.size());
            SCOPED_TRACE(path);
            auto tpl = engine::Resources::Load<engine::ObjectTemplate>(path);
            ASSERT_TRUE(tpl);
            EXPECT_TRUE(engine::SceneFile::Instantiate(*tpl));
            ++count;
        }
    }
    // Empty folders would pass without one check, so a least number is asked for; more templates
    // may be added freely.
    EXPECT_GE(count, 4);
}

TEST_F(MainSceneTest, TheGameSceneStartsUpHeadless) {
    engine::Scene scene;
    engine::SceneFile::Load(scene, Assets / "Scenes" / "Main.scene.json");
    // Half a second of scene time, in which the start-up chain has to log both messages below.
    for (int i = 0; i < 30; ++i) scene.Frame(1.0 / 60);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "UIWin init over"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "配置表读取完毕"));
    EXPECT_EQ(Complaints(log), std::vector<std::string>{});

    ASSERT_TRUE(game::ZMgrGame::Ins);
    auto& g = *game::ZMgrGame::Ins;
    // The title is the first window, and it shows no map.
    auto title = scene.Find("Canvas/ZUIWinTitle");
    ASSERT_TRUE(title);
    EXPECT_TRUE(title->ActiveSelf());
    EXPECT_EQ(moxly::ZMgrUI::Ins->WinList().front()->TypeName(), "ZUIWinTitle");
    EXPECT_FALSE(g.MapNow());
    g.MapChange("Shop");
    // MapNow is read one frame after MapChange, here and at each later swap.
    scene.Frame(1.0 / 60);
    auto map = g.MapNow();
    ASSERT_TRUE(map);
    EXPECT_EQ(map->Name(), "Shop");
    EXPECT_TRUE(map->Find("Desk/MakeItem/Alert"));
    EXPECT_FALSE(map->Find("Desk/MakeItem/Alert")->ActiveSelf());
    EXPECT_EQ(g.Dialogues.size(), 2u);
    ASSERT_TRUE(g.RImgRender);
    EXPECT_FALSE(g.RImgRender->GetNode().ActiveSelf());
    EXPECT_EQ(g.RImgRender->GetMaterialFloat("_UseGlitch"), 0.0f);
    EXPECT_FALSE(moxly::ZMgrUI::Ins->IsBlocked());

    // The map swaps to the black one and back.
    g.MapChange("Black");
    scene.Frame(1.0 / 60);
    EXPECT_EQ(g.MapNow()->Name(), "Black");
    g.MapChange("Shop");
    scene.Frame(1.0 / 60);
    EXPECT_EQ(g.MapNow()->Name(), "Shop");
    // The log was not cleared, so this covers the swaps on top of the start-up.
    EXPECT_EQ(Complaints(log), std::vector<std::string>{});
}

}  // namespace
