#include "StoryFixture.h"

#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/core/Log.h"
#include "engine/serial/SceneFile.h"
#include "engine/storage/Files.h"
#include "moxly/ZSkeletonScene.h"
#include "moxly/managers/ZMgrRes.h"

namespace story_test {

namespace {

const std::filesystem::path Assets(FS_SOURCE_ASSETS);
constexpr const char* SoundPrefix = "no sound: ";

// The game's own resources beside the test dialogues and atlas, in one root.
std::filesystem::path MakeRoot(const testing_support::TempDir& dir) {
    std::filesystem::path root(dir.Path());
    for (const char* shipped : {"UI", "Imgs", "HeadIcons", "Configs"}) {
        std::filesystem::create_directory_symlink(Assets / "Resources" / shipped, root / shipped);
    }
    const std::filesystem::path test = std::filesystem::path(FS_TEST_DATA) / "story";
    for (const char* own : {"Dialogues", "Atlases"}) std::filesystem::create_directory_symlink(test / own, root / own);
    return root;
}

}  // namespace

StoryFixture::StoryFixture(const std::vector<std::string>& windows)
    : root(MakeRoot(resDir)), input(scene.Service<engine::Input>()) {
    engine::Files::SetDataFolder(dataDir.Path());
    {
        engine::Scene::Batch batch(scene);
        auto skeleton = moxly::ZSkeletonScene::Build(scene, [&](engine::Node& canvas) {
            for (const auto& w : windows) {
                auto tpl = engine::Resources::Load<engine::ObjectTemplate>("UI/" + w);
                if (!tpl) throw std::runtime_error("no template UI/" + w);
                engine::SceneFile::Instantiate(*tpl, &canvas)->SetName(w);
            }
        });
        ui = skeleton.UI;
        dialogue = skeleton.Dialogue;
        data = skeleton.Managers->AddComponent<game::ZMgrData>();
        ctrl = skeleton.Managers->AddComponent<game::ZCtrlDialogueCode>();
        auto atlas = engine::Resources::Load<engine::SpriteAtlas>("Atlases/ItemIcon");
        skeleton.Res->SpriteAtlases["ItemIcon"] = atlas;
    }
    // The configuration tables are read two frames after start.
    RunUntil([this] { return data->Config.HasValue(); });
    NewVisit();
}

StoryFixture::~StoryFixture() = default;

void StoryFixture::NewVisit() {
    data->Persist = game::ZDataPersist{};
    data->Temp = game::ZDataTemp{};
    data->Temp.CharaNow = "Lily";
}

void StoryFixture::Frames(int n, double dt) {
    for (int i = 0; i < n; ++i) scene.Frame(dt);
}

bool StoryFixture::RunUntil(const std::function<bool()>& pred, int maxFrames, double dt) {
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        scene.Frame(dt);
    }
    return pred();
}

void StoryFixture::Settle() {
    Frames(1);
    RunUntil([this] { return !ui->IsBlocked(); });
}

void StoryFixture::Open(const engine::Ref<moxly::ZUIWin>& win, const std::string& path) {
    dialogue->BlockPathToOpen = path;
    ui->WinShow<moxly::ZUIWin>(win);
    Settle();
}

std::vector<std::string> StoryFixture::Errors() const {
    std::vector<std::string> out;
    for (const auto& line : log.Lines()) {
        if (line.level == engine::LogLevel::Error) out.push_back(line.text);
    }
    return out;
}

std::vector<std::string> StoryFixture::Sounds() const {
    std::vector<std::string> out;
    const std::string prefix = SoundPrefix;
    for (const auto& line : log.Lines()) {
        if (line.level == engine::LogLevel::Warning && line.text.rfind(prefix, 0) == 0) {
            out.push_back(line.text.substr(prefix.size()));
        }
    }
    return out;
}

int StoryFixture::CountSound(const std::string& name) const {
    int n = 0;
    for (const auto& s : Sounds()) n += s == name;
    return n;
}

std::vector<std::string> BubbleTexts(const engine::Node& content) {
    std::vector<std::string> out;
    for (const auto& child : content.Children()) {
        auto node = child ? child->Find("Text/Content") : engine::Ref<engine::Node>();
        auto text = node ? node->GetComponent<engine::Text>() : engine::Ref<engine::Text>();
        out.push_back(text ? text->GetText() : "?");
    }
    return out;
}

}  // namespace story_test
