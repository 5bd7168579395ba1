#include "StandInFixture.h"

#include <filesystem>

#include "engine/assets/SkeletonData.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Image.h"
#include "game/data/ZEStruct.h"
#include "moxly/ZEventHandler.h"
#include "moxly/ui/ZUIBuild.h"

namespace game_test {

namespace {

template <class W>
engine::Ref<W> DialogueStandIn(const std::string& name, engine::Node& canvas) {
    auto w = StandIn<W>(name, canvas);
    w->Box = moxly::ZUIBuild::AddLineBox("Box", &w->GetNode());
    return w;
}

}  // namespace

StandInFixture::StandInFixture() : GameFixture(std::filesystem::path(FS_TEST_DATA) / "game" / "Resources") {
    // Called from this body and not from the base constructor, because the callbacks write to
    // members of this class, which do not exist until the base is complete.
    BuildScene(
        [this](engine::Node& canvas) {
            win = DialogueStandIn<TestDialogueWin>("Win", canvas);
            phone = DialogueStandIn<talking::ZUIWinPhone>("Phone", canvas);
            // The message images of the phone.
            for (const char* img : {"ImgMsg1", "ImgMsg2"}) {
                auto n = engine::Node::Create(img, &phone->GetNode());
                n->SetActive(false);
                n->AddComponent<engine::Image>();
            }
            first = StandIn<StandInWin>("First", canvas);
            main = StandIn<standin::ZUIWinMain>("Main", canvas);
            dmain = StandIn<standin::ZUIWinDialogueMain>("DMain", canvas);
            title = StandIn<standin::ZUIWinTitle>("Title", canvas);
            identification = StandIn<standin::ZUIWinIdentification>("Identification", canvas);
            ending = StandIn<standin::ZUIWinEnding>("Ending", canvas);
            endTalk = StandIn<standin::ZUIWinEndTalk>("EndTalk", canvas);
            magicBook = StandIn<standin::ZUIWinMagicBook>("MagicBook", canvas);
            tarot = StandIn<standin::ZUIWinTarot>("Tarot", canvas);
            auto glitch = engine::Node::Create("RImgRender", &canvas);
            glitch->SetActive(false);
            render = glitch->AddComponent<engine::RawImage>();
        },
        [this] {
            auto camNode = scene.CreateNode("Main Camera");
            camNode->AddComponent<engine::Camera>()->orthographicSize = 5.4f;  // 100 pixels per world unit
            camNode->SetPosition({0, 0, -10});
            auto map = BuildMap();
            game = managers->AddComponent<ZMgrGame>();
            game->TransMap = map;
            // first and render come from the canvas callback, so that one has to run before this
            // one; otherwise the manager would be given null references.
            game->WinFirst = first;
            game->RImgRender = render;
            game->Spines.Add("Lily", engine::Resources::Load<engine::SkeletonData>("Skeletons/Lily"));
        });
    // The bench: registered before anyone asks it.
    moxly::ZMgrEvent::Ins->Regist<ZEStruct::MakeIsOver>(moxly::ZEventHandler::From([this] {
        // Noted as well as answered, so tests can see that the question came before the submit.
        events.push_back("MakeIsOver");
        return benchMade;
    }));
    // The start-up chain ends by showing the first window; tests begin once it stands.
    RunUntil([this] { return first->GetNode().ActiveSelf() && !ui->IsBlocked(); });
}

void StandInFixture::RunIn(const engine::Ref<TestDialogueWin>& w, const std::string& blockPath) {
    dialogue->BlockPathToOpen = blockPath;
    ui->WinShow<moxly::ZUIWin>(w);
    // DIndex reaches 0 with the first line. DData is tested ahead of it because it can be null
    // before the window has opened.
    ASSERT_TRUE(RunUntil([&] { return !ui->IsBlocked() && w->DData && w->DData->DIndex >= 0; })) << "did not open";
}

}  // namespace game_test
