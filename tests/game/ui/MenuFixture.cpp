#include "MenuFixture.h"

#include <sys/stat.h>
#include <utime.h>

#include <filesystem>

#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/media/ClipPlayer.h"
#include "engine/media/SkeletonAnimation.h"
#include "engine/media/SkeletonRenderTexture.h"
#include "engine/serial/SceneFile.h"
#include "engine/storage/Files.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "moxly/ZSkeletonScene.h"

namespace menu_test {

namespace {

template <class W>
engine::Ref<W> FromTemplate(const std::string& cls, engine::Node& canvas) {
    auto tpl = engine::Resources::Load<engine::ObjectTemplate>("UI/" + cls);
    if (!tpl) throw std::runtime_error("no template UI/" + cls);
    auto node = engine::SceneFile::Instantiate(*tpl, &canvas);
    return node->GetComponent<W>();
}

template <class W>
engine::Ref<W> StandIn(const std::string& name, engine::Node& canvas) {
    auto node = engine::Node::Create(name, &canvas);
    node->SetActive(false);
    node->AddComponent<engine::CanvasGroup>();
    return node->AddComponent<W>();
}

}  // namespace

MenuFixture::MenuFixture() : root(std::filesystem::path(FS_SOURCE_ASSETS) / "Resources") {
    engine::Files::SetDataFolder(dataDir.Path());
    engine::Prefs::Reload();
    {
        engine::Scene::Batch batch(scene);
        auto frame = moxly::ZSkeletonScene::Build(scene, [this](engine::Node& canvas) {
            map = FromTemplate<ZUIWinMap>("ZUIWinMap", canvas);
            title = FromTemplate<ZUIWinTitle>("ZUIWinTitle", canvas);
            ending = FromTemplate<ZUIWinEnding>("ZUIWinEnding", canvas);
            phone = StandIn<ZUIWinPhone>("Phone", canvas);
            dmain = StandIn<ZUIWinDialogueMain>("DMain", canvas);
            tips = StandIn<ZUIWinDialogueTips>("Tips", canvas);
            endTalk = StandIn<ZUIWinEndTalk>("EndTalk", canvas);
            main = StandIn<ZUIWinMain>("Main", canvas);
            identification = StandIn<ZUIWinIdentification>("Identification", canvas);
            magicBook = StandIn<ZUIWinMagicBook>("MagicBook", canvas);
            record = StandIn<ZUIWinRecord>("Record", canvas);
            tarot = StandIn<ZUIWinTarot>("Tarot", canvas);
            make = StandIn<ZUIWinMake>("Make", canvas);
            settings = FromTemplate<ZUIWinSettings>("ZUIWinSettings", canvas);
            save = FromTemplate<ZUIWinSave>("ZUIWinSave", canvas);
            sound = FromTemplate<ZUIWinSettingsSound>("ZUIWinSettingsSound", canvas);
        });
        ui = frame.UI;
        audio = frame.Audio;
        dialogue = frame.Dialogue;
        data = frame.Managers->AddComponent<ZMgrData>();

        auto transMap = scene.CreateNode("TransMap");
        mapStatic = engine::Node::Create("Static", transMap.Get());
        auto shop = engine::Resources::Load<engine::ObjectTemplate>("Maps/Shop");
        engine::SceneFile::Instantiate(*shop, mapStatic.Get())->SetName("Shop");
        auto spine = engine::Node::Create("Spine", transMap.Get());
        skeleton = spine->AddComponent<engine::SkeletonAnimation>();
        skeletonDisplay = spine->AddComponent<engine::SkeletonRenderTexture>();
        engine::Node::Create("BtnTalkNext", transMap.Get())->AddComponent<engine::EventTrigger>();

        game = frame.Managers->AddComponent<ZMgrGame>();
        game->TransMap = transMap;
        game->WinFirst = title;
        ctrl = frame.Managers->AddComponent<ZCtrlDialogueCode>();
    }
    RunUntil([this] { return Shown(title) && !ui->IsBlocked(); });
    TakeSounds();
}

MenuFixture::~MenuFixture() { engine::Prefs::Reload(); }

void MenuFixture::Frames(int n, double dt) {
    for (int i = 0; i < n; ++i) scene.Frame(dt);
}

bool MenuFixture::RunUntil(const std::function<bool()>& pred, int maxFrames, double dt) {
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        scene.Frame(dt);
    }
    return pred();
}

void MenuFixture::RunFor(double seconds, double dt) {
    int n = static_cast<int>(seconds / dt + 0.5);
    Frames(n, dt);
}

void MenuFixture::EndIntro() {
    auto player = title->GetNode().GetComponent<engine::ClipPlayer>();
    ASSERT_TRUE(player && player->clip);
    player->Advance(player->clip->Length());
    TakeSounds();
}

void MenuFixture::Settle() {
    // One frame at least, so that what a click started has begun.
    scene.Frame(Frame60);
    RunUntil([this] { return !ui->IsBlocked(); });
}

engine::Ref<engine::Node> MenuFixture::Child(const moxly::ZUIWin& w, const std::string& path) const {
    auto n = w.GetNode().Find(path);
    EXPECT_TRUE(n) << "no " << path << " under " << w.GetNode().Path();
    return n;
}

void MenuFixture::Click(const moxly::ZUIWin& w, const std::string& path) {
    auto b = ChildComponent<engine::Button>(w, path);
    ASSERT_TRUE(b) << path << " is no button";
    // What the event system tests before a click reaches a button.
    if (!b->IsInteractable() || !b->GetNode().ActiveInHierarchy()) return;
    b->onClick.Invoke();
}

std::vector<std::string> MenuFixture::TakeSounds() {
    const std::string prefix = "no sound: ";
    std::vector<std::string> out;
    const auto& lines = log.Lines();
    for (std::size_t i = soundsSeen_; i < lines.size(); ++i) {
        const auto& line = lines[i];
        if (line.level == engine::LogLevel::Warning && line.text.rfind(prefix, 0) == 0) {
            out.push_back(line.text.substr(prefix.size()));
        }
    }
    soundsSeen_ = lines.size();
    return out;
}

std::vector<std::string> MenuFixture::Music() const {
    const std::string prefix = "no bgm: ";
    std::vector<std::string> out;
    for (const auto& line : log.Lines()) {
        if (line.level == engine::LogLevel::Warning && line.text.rfind(prefix, 0) == 0) out.push_back(line.text.substr(prefix.size()));
    }
    return out;
}

std::vector<std::string> MenuFixture::Errors() const {
    std::vector<std::string> out;
    for (const auto& line : log.Lines()) {
        if (line.level == engine::LogLevel::Error) out.push_back(line.text);
    }
    return out;
}

void MenuFixture::WriteSlot(const std::string& json, std::optional<std::time_t> when) {
    const std::string path = ZMgrData::PathPersist(0);
    engine::Files::WriteAllText(path, json);
    if (when) {
        utimbuf times{*when, *when};
        ASSERT_EQ(utime(path.c_str(), &times), 0);
    }
}

std::string MenuFixture::SettingsFileText() const {
    const std::string path = ZMgrData::PathSettings();
    return engine::Files::Exists(path) ? engine::Files::ReadAllText(path) : std::string();
}

}  // namespace menu_test
