#include "MenuFixture.h"

#include <filesystem>

#include "engine/media/ClipPlayer.h"

namespace game_test {

MenuFixture::MenuFixture() : GameFixture(std::filesystem::path(FS_SOURCE_ASSETS) / "Resources") {
    BuildScene(
        [this](engine::Node& canvas) {
            map = FromTemplate<game::ZUIWinMap>("ZUIWinMap", canvas);
            title = FromTemplate<game::ZUIWinTitle>("ZUIWinTitle", canvas);
            ending = FromTemplate<game::ZUIWinEnding>("ZUIWinEnding", canvas);
            phone = StandIn<standin::ZUIWinPhone>("Phone", canvas);
            dmain = StandIn<standin::ZUIWinDialogueMain>("DMain", canvas);
            tips = StandIn<standin::ZUIWinDialogueTips>("Tips", canvas);
            endTalk = StandIn<standin::ZUIWinEndTalk>("EndTalk", canvas);
            main = StandIn<standin::ZUIWinMain>("Main", canvas);
            identification = StandIn<standin::ZUIWinIdentification>("Identification", canvas);
            magicBook = StandIn<standin::ZUIWinMagicBook>("MagicBook", canvas);
            record = StandIn<standin::ZUIWinRecord>("Record", canvas);
            tarot = StandIn<standin::ZUIWinTarot>("Tarot", canvas);
            make = StandIn<standin::ZUIWinMake>("Make", canvas);
            settings = FromTemplate<game::ZUIWinSettings>("ZUIWinSettings", canvas);
            save = FromTemplate<game::ZUIWinSave>("ZUIWinSave", canvas);
            sound = FromTemplate<game::ZUIWinSettingsSound>("ZUIWinSettingsSound", canvas);
        },
        [this] {
            auto transMap = BuildMap();
            auto shop = engine::Resources::Load<engine::ObjectTemplate>("Maps/Shop");
            // `mapStatic` is set by BuildMap, so the shop can only go in after that call.
            engine::SceneFile::Instantiate(*shop, mapStatic.Get())->SetName("Shop");
            game = managers->AddComponent<ZMgrGame>();
            game->TransMap = transMap;
            game->WinFirst = title;
        });
    // An active title may still be fading in with the input blocked, so both conditions must hold
    // before a test may click.
    RunUntil([this] { return Shown(title) && !ui->IsBlocked(); });
    TakeSounds();
}

// Advancing by the clip's whole length reaches its end in one step, without running frames. A
// failed assertion returns from here only; the calling test goes on.
void MenuFixture::EndIntro() {
    auto player = title->GetNode().GetComponent<engine::ClipPlayer>();
    ASSERT_TRUE(player && player->clip);
    player->Advance(player->clip->Length());
    TakeSounds();
}

}  // namespace game_test
