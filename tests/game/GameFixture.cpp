#include "GameFixture.h"

#include <filesystem>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "engine/ui/BoxCollider2D.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/ZEStruct.h"
#include "moxly/ZSkeletonScene.h"
#include "moxly/ui/ZUIBuild.h"
#include "moxly/ZEventHandler.h"

namespace game_test {

namespace {

constexpr const char* SoundPrefix = "no sound: ";

// Notes each dispatch of a payload without fields by its name.
template <class P>
void NoteEach(moxly::ZMgrEvent& bus, const std::function<void(std::string)>& note, const char* name) {
    // note is copied into the handler, which outlives this call. name is kept as a bare pointer,
    // so it must live as long as the handler; the callers pass string literals.
    bus.Regist<P>(moxly::ZEventHandler::From([note, name] { note(name); }));
}

// Makes a hidden window under the canvas. The node is switched off before W is added, so W does
// not start on an active node, and the CanvasGroup is already there when W arrives.
template <class W>
engine::Ref<W> MakeWindow(const std::string& name, engine::Node& canvas) {
    auto node = engine::Node::Create(name, &canvas);
    node->SetActive(false);
    node->AddComponent<engine::CanvasGroup>();
    return node->AddComponent<W>();
}

// Box is what TestDialogueWin returns from NextLineTransform, so it has to be filled before the
// window shows a line.
template <class W>
engine::Ref<W> MakeDialogueWindow(const std::string& name, engine::Node& canvas) {
    auto w = MakeWindow<W>(name, canvas);
    w->Box = moxly::ZUIBuild::AddLineBox("Box", &w->GetNode());
    return w;
}

}  // namespace

// input refers to a service of scene, so scene must stay declared before it in the class.
GameFixture::GameFixture()
    : root(std::filesystem::path(FS_TEST_DATA) / "game" / "Resources"), input(scene.Service<engine::Input>()) {
    engine::Files::SetDataFolder(dataDir.Path());
    {
        // The batch lasts until the closing brace, so the fields assigned after each AddComponent
        // are in place when it ends.
        engine::Scene::Batch batch(scene);
        auto base = moxly::ZSkeletonScene::Build(scene, [this](engine::Node& canvas) {
            win = MakeDialogueWindow<TestDialogueWin>("Win", canvas);
            phone = MakeDialogueWindow<ZUIWinPhone>("Phone", canvas);
            for (const char* img : {"ImgMsg1", "ImgMsg2"}) {
                auto n = engine::Node::Create(img, &phone->GetNode());
                n->SetActive(false);
                n->AddComponent<engine::Image>();
            }
            first = MakeWindow<StandInWin>("First", canvas);
            main = MakeWindow<ZUIWinMain>("Main", canvas);
            dmain = MakeWindow<ZUIWinDialogueMain>("DMain", canvas);
            title = MakeWindow<ZUIWinTitle>("Title", canvas);
            identification = MakeWindow<ZUIWinIdentification>("Identification", canvas);
            ending = MakeWindow<ZUIWinEnding>("Ending", canvas);
            endTalk = MakeWindow<ZUIWinEndTalk>("EndTalk", canvas);
            magicBook = MakeWindow<ZUIWinMagicBook>("MagicBook", canvas);
            tarot = MakeWindow<ZUIWinTarot>("Tarot", canvas);
            auto glitch = engine::Node::Create("RImgRender", &canvas);
            glitch->SetActive(false);
            render = glitch->AddComponent<engine::RawImage>();
        });
        ui = base.UI;
        audio = base.Audio;
        dialogue = base.Dialogue;
        data = base.Managers->AddComponent<ZMgrData>();

        auto camNode = scene.CreateNode("Main Camera");
        // As half the view height, 5.4 gives 10.8 units, which is 1080 pixels at that scale.
        camNode->AddComponent<engine::Camera>()->orthographicSize = 5.4f;  // 100 pixels per world unit
        camNode->SetPosition({0, 0, -10});

        auto map = scene.CreateNode("TransMap");
        mapStatic = engine::Node::Create("Static", map.Get());
        auto spine = engine::Node::Create("Spine", map.Get());
        skeleton = spine->AddComponent<engine::SkeletonAnimation>();
        spineDisplay = spine->AddComponent<engine::SkeletonRenderTexture>();
        talkNext = engine::Node::Create("BtnTalkNext", map.Get());
        talkNext->SetPosition({0, 3, 0});
        talkNext->AddComponent<engine::EventTrigger>();
        talkNext->AddComponent<engine::BoxCollider2D>()->size = {2, 2};

        game = base.Managers->AddComponent<ZMgrGame>();
        game->TransMap = map;
        game->WinFirst = first;
        game->RImgRender = render;
        game->Spines.Add("Lily", engine::Resources::Load<engine::SkeletonData>("Skeletons/Lily"));
        ctrl = base.Managers->AddComponent<ZCtrlDialogueCode>();
    }
    // The handlers go on before the first frame is run, so what the start-up frames dispatch is
    // recorded too.
    RecordEvents();
    // The start-up chain ends by showing the first window; tests begin once it stands.
    RunUntil([this] { return first->GetNode().ActiveSelf() && !ui->IsBlocked(); });
}

GameFixture::~GameFixture() = default;

void GameFixture::RecordEvents() {
    auto& bus = *moxly::ZMgrEvent::Ins;
    std::function<void(std::string)> note = [this](std::string what) { events.push_back(std::move(what)); };
    NoteEach<ZEStruct::MainClueRefresh>(bus, note, "MainClueRefresh");
    NoteEach<ZEStruct::MainHPRefresh>(bus, note, "MainHPRefresh");
    NoteEach<ZEStruct::TalkNext>(bus, note, "TalkNext");
    NoteEach<ZEStruct::MakeAlertRefresh>(bus, note, "MakeAlertRefresh");
    NoteEach<ZEStruct::MainSubmit>(bus, note, "MainSubmit");
    NoteEach<ZEStruct::DMainContinue>(bus, note, "DMainContinue");
    bus.Regist<ZEStruct::TalkKeywordRefresh>(moxly::ZEventHandler::From([note](const ZEStruct::TalkKeywordRefresh& e) {
        note("TalkKeywordRefresh " + std::to_string(e.Max));
    }));
    bus.Regist<ZEStruct::DTipsShow>(moxly::ZEventHandler::From([this, note](const ZEStruct::DTipsShow& e) {
        // Copied at the moment of dispatch, so a test can tell whether the tip was sent before or
        // after a command changed the path. An unset path reads as an empty string.
        pathAtTipsShow = dialogue->BlockPathToOpen.value_or("");
        note("DTipsShow " + e.BlockPath);
    }));
    bus.Regist<ZEStruct::DTipsHide>(moxly::ZEventHandler::From([note](const ZEStruct::DTipsHide& e) {
        note("DTipsHide " + (e.BlockPath.empty() ? std::string("(any)") : e.BlockPath));
    }));
    bus.Regist<ZEStruct::EndCG>(moxly::ZEventHandler::From([note](const ZEStruct::EndCG& e) {
        note("EndCG " + e.CGPath);
    }));
    // The bench: registered before anyone asks it.
    bus.Regist<ZEStruct::MakeIsOver>(moxly::ZEventHandler::From([this, note] {
        // This handler also answers: benchMade is read when the question comes, so a test may set
        // it at any time before the command runs.
        note("MakeIsOver");
        return benchMade;
    }));
}

void GameFixture::Frames(int n, double dt) {
    for (int i = 0; i < n; ++i) scene.Frame(dt);
}

// Tests pred before each frame and once more after the last, so a condition that already holds
// costs no frame and one met by the final frame still counts.
bool GameFixture::RunUntil(const std::function<bool()>& pred, int maxFrames, double dt) {
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        scene.Frame(dt);
    }
    return pred();
}

// The path is stored before WinShow so that the opening window finds it. DData can be null until
// then, hence the test ahead of DIndex. ASSERT_TRUE leaves this function only: after a failed open
// the calling test still goes on.
void GameFixture::RunIn(const engine::Ref<TestDialogueWin>& w, const std::string& blockPath) {
    dialogue->BlockPathToOpen = blockPath;
    ui->WinShow<moxly::ZUIWin>(w);
    ASSERT_TRUE(RunUntil([&] { return !ui->IsBlocked() && w->DData && w->DData->DIndex >= 0; })) << "did not open";
}

void GameFixture::CloseAll() {
    // A copy: hiding moves the window to the end of the list.
    auto wins = ui->WinList();
    for (const auto& w : wins) {
        if (w && w->GetNode().ActiveSelf()) ui->WinHide<moxly::ZUIWin>(w);
    }
    // The list is fetched afresh on each check, as its order changes while windows hide. Waiting
    // for the block to lift as well keeps the next RunIn from starting in mid-transition.
    RunUntil([&] {
        for (const auto& w : ui->WinList()) {
            if (w && w->GetNode().ActiveSelf()) return false;
        }
        return !ui->IsBlocked();
    });
}

// Replaces the records in memory only; files already written to the data folder stay.
void GameFixture::NewGame() {
    data->Persist = ZDataPersist{};
    data->Temp = ZDataTemp{};
}

std::vector<std::string> GameFixture::Errors() const {
    std::vector<std::string> out;
    for (const auto& line : log.Lines()) {
        if (line.level == engine::LogLevel::Error) out.push_back(line.text);
    }
    return out;
}

std::vector<std::string> GameFixture::SoundsPlayed() const {
    // The test resources hold no clips, so each sound asked for is reported by name.
    std::vector<std::string> out;
    const std::string prefix = SoundPrefix;
    for (const auto& line : log.Lines()) {
        // rfind from position 0 matches at the very start only, so "no sound: hit" gives "hit" and
        // a warning that has the prefix further in is left out.
        if (line.level == engine::LogLevel::Warning && line.text.rfind(prefix, 0) == 0) {
            out.push_back(line.text.substr(prefix.size()));
        }
    }
    return out;
}


}  // namespace game_test
