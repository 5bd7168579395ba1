/*
 * Builds a scene with the asked windows and gives tests ways to run frames, drive the pointer,
 * swap a table and read back what happened. The constructor works in a fixed order: managers and
 * windows, event handlers, the wait for the tables, then the atlas and game manager that are
 * filled from those tables. Actions advance the scene by frames, and their results are read from
 * `events` and from the log, where `logMark_` divides start-up noise from what a test caused.
 */
#include "UiFixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/core/Log.h"
#include "engine/json/JsonNode.h"
#include "engine/serial/SceneFile.h"
#include "engine/storage/Files.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/assets/SkeletonData.h"
#include "engine/ui/EventTrigger.h"
#include "game/ZMgrGame.h"
#include "game/ZWinByName.h"
#include "game/data/ZEStruct.h"
#include "moxly/ZEventHandler.h"
#include "moxly/ZSkeletonScene.h"
#include "moxly/managers/ZMgrRes.h"

namespace game_ui_test {

namespace {

constexpr const char* SoundPrefix = "no sound: ";

// Every sprite name the shipped tables use, each a 160 x 120 picture without texture.
engine::Ref<engine::SpriteAtlas> StandInAtlas(const cfg::Tables& t) {
    auto atlas = engine::MakeRef<engine::SpriteAtlas>();
    atlas->SetName("ItemIcon");
    auto add = [&](const std::string& name) {
        // Several rows can name the same icon; the first sprite of a name stays and later requests
        // add nothing.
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

UiFixture::UiFixture(const std::vector<std::string>& windows)
    : root(std::filesystem::path(FS_SOURCE_ASSETS) / "Resources"), input(scene.Service<engine::Input>()) {
    // Comes before the managers are made, so that files they look for in the data folder at
    // start-up are sought in this fixture's temporary one.
    engine::Files::SetDataFolder(dataDir.Path());
    {
        engine::Scene::Batch batch(scene);
        auto skeleton = moxly::ZSkeletonScene::Build(scene, [&](engine::Node& c) {
            for (const auto& w : windows) {
                auto tpl = engine::Resources::Load<engine::ObjectTemplate>("UI/" + w);
                auto node = engine::SceneFile::Instantiate(*tpl, &c);
                node->SetName(w);
            }
        });
        ui = skeleton.UI;
        canvas = skeleton.Canvas;
        data = skeleton.Managers->AddComponent<game::ZMgrData>();
        managers = skeleton.Managers;
    }
    auto& bus = *moxly::ZMgrEvent::Ins;
    // Each handler takes its own copy of `note`, since this local ends with the constructor. The
    // copies still hold `this`, so they may only run while the fixture lives.
    auto note = [this](std::string what) { events.push_back(std::move(what)); };
    bus.Regist<game::ZEStruct::MainSubmit>(moxly::ZEventHandler::From([note] { note("MainSubmit"); }));
    bus.Regist<game::ZEStruct::MakeAlertRefresh>(moxly::ZEventHandler::From([note] { note("MakeAlertRefresh"); }));
    bus.Regist<game::ZEStruct::MainClueRefresh>(moxly::ZEventHandler::From([note] { note("MainClueRefresh"); }));
    bus.Regist<game::ZEStruct::DTipsHide>(moxly::ZEventHandler::From(
        [note](const game::ZEStruct::DTipsHide& e) { note("DTipsHide " + e.BlockPath); }));
    bus.Regist<game::ZEStruct::EndCG>(
        moxly::ZEventHandler::From([note](const game::ZEStruct::EndCG& e) { note("EndCG " + e.CGPath); }));
    EXPECT_TRUE(RunUntil([this] { return data->Config.HasValue(); })) << "the tables did not load";
    // The sprite names come out of the tables, so this has to wait until they are read.
    moxly::ZMgrRes::Instance().SpriteAtlases["ItemIcon"] = StandInAtlas(*data->Config);
    {
        // The game manager after the start-up chain, which it would otherwise end by showing
        // its first window; it carries the characters' skeletons.
        engine::Scene::Batch batch(scene);
        auto map = scene.CreateNode("TransMap");
        engine::Node::Create("Static", map.Get());
        engine::Node::Create("Spine", map.Get());
        engine::Node::Create("BtnTalkNext", map.Get())->AddComponent<engine::EventTrigger>();
        game = managers->AddComponent<game::ZMgrGame>();
        game->TransMap = map;
        for (const auto* row : data->Config->TbChara.DataList()) {
            game->Spines.Add(row->Spine, engine::Resources::Load<engine::SkeletonData>("Skeletons/" + row->Spine));
        }
    }
    // The fresh record replaces whatever start-up left. The notes are cleared last, after the
    // frames of Settle, so that events and sounds of the set-up don't count in a test.
    data->Persist = game::ZDataPersist{};
    Settle();
    ClearNotes();
}

UiFixture::~UiFixture() = default;

void UiFixture::Frames(int n, double dt) {
    for (int i = 0; i < n; ++i) scene.Frame(dt);
}

// Tests the condition before each frame, so one that already holds runs no frame, and once more
// after the last, so a state reached by the final frame still counts. With maxFrames 60 that is up
// to 60 frames and 61 checks.
bool UiFixture::RunUntil(const std::function<bool()>& pred, int maxFrames, double dt) {
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        scene.Frame(dt);
    }
    return pred();
}

// The two frames come first because a block that a click or show is about to raise may not be
// there yet, and the wait would end at once.
void UiFixture::Settle() {
    Frames(2);
    ASSERT_TRUE(RunUntil([this] { return !ui->IsBlocked(); })) << "the input block stayed";
}

engine::Ref<engine::Node> UiFixture::Win(const std::string& name) const { return At(name); }

// Throws on a wrong path, so callers such as ScreenOf can dereference the result without a check.
engine::Ref<engine::Node> UiFixture::At(const std::string& path) const {
    auto n = canvas->Find(path);
    if (!n) throw std::out_of_range("no node Canvas/" + path);
    return n;
}

engine::Vec2 UiFixture::ScreenOf(const std::string& path) const {
    return engine::RectTransformUtility::ScreenCenterOf(*At(path));
}

void UiFixture::ClickAt(const std::string& path) {
    input.Click(ScreenOf(path));
    Frames(1);
}

// Both ends are measured before the press, so nodes that move during the drag don't shift the
// goal. From x 100 to x 400 the six moves go to 150, 200, 250, 300, 350 and 400; the pointer thus
// rests on the goal for a frame before the release.
void UiFixture::DragFromTo(const std::string& from, const std::string& to) {
    engine::Vec2 a = ScreenOf(from);
    engine::Vec2 b = ScreenOf(to);
    input.PointerMove(a);
    Frames(1);
    input.PointerDown(a);
    Frames(1);
    constexpr int steps = 6;
    for (int i = 1; i <= steps; ++i) {
        float t = static_cast<float>(i) / steps;
        input.PointerMove({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
        Frames(1);
    }
    input.PointerUp(b);
    Frames(1);
}

// Reads every table anew: the one called `file` (without ".json") from the given text, the others
// from the shipped configs. The "ItemIcon" atlas is not rebuilt, so an icon name that is new in
// the text has no sprite.
void UiFixture::ReplaceTable(const std::string& file, const std::string& json) {
    auto loader = [&](const std::string& name) {
        if (name == file) return engine::JsonNode::Parse(json, name);
        std::ifstream in(std::filesystem::path(FS_SOURCE_ASSETS) / "Resources" / "Configs" / (name + ".json"));
        std::stringstream text;
        text << in.rdbuf();
        return engine::JsonNode::Parse(text.str(), name);
    };
    data->Config.Emplace(loader);
}

void UiFixture::ShowWin(const std::string& cls) {
    game::ZWinByName::Show(cls);
    Settle();
}

void UiFixture::HideWin(const std::string& cls) {
    game::ZWinByName::Hide(cls);
    Settle();
}

std::vector<std::string> UiFixture::SoundsPlayed() const {
    // The resource cache holds no clips here, so each sound asked for is reported by name.
    std::vector<std::string> out;
    const std::string prefix = SoundPrefix;
    const auto& lines = log.Lines();
    for (std::size_t i = logMark_; i < lines.size(); ++i) {
        // Searching backwards from position 0 can only match at the start, so "no sound: talk"
        // yields "talk" and a line with the prefix further in is passed over.
        if (lines[i].level == engine::LogLevel::Warning && lines[i].text.rfind(prefix, 0) == 0) {
            out.push_back(lines[i].text.substr(prefix.size()));
        }
    }
    return out;
}

// Reads the log from its first line, not from `logMark_`, so errors of the set-up stay visible
// after ClearNotes.
std::vector<std::string> UiFixture::Errors() const {
    std::vector<std::string> out;
    for (const auto& line : log.Lines()) {
        if (line.level == engine::LogLevel::Error) out.push_back(line.text);
    }
    return out;
}

void UiFixture::ClearNotes() {
    events.clear();
    logMark_ = log.Lines().size();
}

}  // namespace game_ui_test
