/*
 * Implements the fixture that game tests use to run the real scene without a screen. The
 * constructor prepares the resource and data folders, and BuildScene then creates the managers,
 * canvas and windows and starts recording events; the window, input and data helpers rely on what
 * it stores. Those helpers act on the scene and advance it frame by frame, since effects such as
 * the input block take frames to pass. Results are read back from the list of noted events and
 * from log lines, where sounds and music show up as warnings.
 */
#include "GameFixture.h"

#include <sys/stat.h>
#include <utime.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/json/JsonNode.h"
#include "engine/storage/Files.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/BoxCollider2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "game/ZWinByName.h"
#include "game/data/ZEStruct.h"
#include "moxly/ZEventHandler.h"
#include "moxly/ZSkeletonScene.h"

namespace game_test {

namespace {

// The log lines at that level that begin with the prefix, without it, from the mark on (a count
// of lines recorded).
std::vector<std::string> Reported(const testing_support::LogCapture& log, engine::LogLevel level, const std::string& prefix,
                                  std::size_t mark = 0) {
    std::vector<std::string> out;
    const auto& lines = log.Lines();
    // The mark counts all lines ever recorded, while Lines() holds only those still kept, so the
    // difference is the number already cleared. With 10 recorded and 4 kept, 6 are gone: a mark of
    // 8 starts at index 2, and a mark of 3 starts at index 0.
    const std::size_t cleared = log.Recorded() - lines.size();
    for (std::size_t i = mark > cleared ? mark - cleared : 0; i < lines.size(); ++i) {
        if (lines[i].level == level && lines[i].text.rfind(prefix, 0) == 0) out.push_back(lines[i].text.substr(prefix.size()));
    }
    return out;
}

// A sound request is recognised by the warning that begins with this text, and the rest of the
// line is the sound's name.
constexpr const char* SoundPrefix = "no sound: ";

std::filesystem::path ResourceRoot(const std::filesystem::path& scratch, const std::filesystem::path& folder,
                                   const std::vector<std::filesystem::path>& overlay) {
    // Without an overlay the folder is used directly. Otherwise the scratch folder becomes a
    // merged view made of links, and the original is left untouched. Relative link targets would
    // be resolved from the scratch folder, so the paths passed in should be absolute.
    if (overlay.empty()) return folder;
    auto overlaid = [&](const std::filesystem::path& name) {
        return std::any_of(overlay.begin(), overlay.end(), [&](const auto& o) { return o.filename() == name; });
    };
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // Entries that an overlay replaces are left out, because creating a second link of the
        // same name would fail. Only top-level names are compared, so an overlay folder replaces
        // the original as a whole and is not merged with it.
        if (!overlaid(entry.path().filename())) std::filesystem::create_symlink(entry.path(), scratch / entry.path().filename());
    }
    for (const auto& o : overlay) std::filesystem::create_directory_symlink(o, scratch / o.filename());
    return scratch;
}

// Notes each dispatch of a payload without fields by its name.
template <class P>
void NoteEach(moxly::ZMgrEvent& bus, const std::function<void(std::string)>& note, const char* name) {
    // The handler keeps the name as a pointer, so it must be a string that lives as long as the
    // handler, such as a literal.
    bus.Regist<P>(moxly::ZEventHandler::From([note, name] { note(name); }));
}

}  // namespace

void StandInWin::Show() {
    ++shows;
    // Noted before the base class runs, so the value is the one present when the window was asked
    // to open. "(none)" tells an unset path from an empty one.
    openedAt.push_back(moxly::ZMgrDialogue::Instance().BlockPathToOpen.value_or("(none)"));
    ZUIWin::Show();
}

GameFixture::GameFixture(const std::filesystem::path& folder, const std::vector<std::filesystem::path>& overlay)
    : resources(ResourceRoot(resDir.Path(), folder, overlay)), root(resources), input(scene.Service<engine::Input>()) {
    // The data folder is switched before the reload, so preferences kept there come from this
    // test's own directory.
    engine::Files::SetDataFolder(dataDir.Path());
    engine::Prefs::Reload();
}

// The body runs before the members are destroyed, so the fixture's data folder still exists during
// this reload.
GameFixture::~GameFixture() { engine::Prefs::Reload(); }

void GameFixture::BuildScene(const std::function<void(engine::Node& canvas)>& windows, const std::function<void()>& more) {
    {
        // The batch covers the whole assembly and ends with the inner block, before the events are
        // hooked up.
        engine::Scene::Batch batch(scene);
        auto frame = moxly::ZSkeletonScene::Build(scene, windows);
        managers = frame.Managers;
        canvas = frame.Canvas;
        ui = frame.UI;
        audio = frame.Audio;
        dialogue = frame.Dialogue;
        res = frame.Res;
        data = managers->AddComponent<ZMgrData>();
        // Runs when the frame's managers, the canvas and data are already set, but before ctrl
        // exists. Additions made here are therefore in place when the dialogue controller is
        // added.
        if (more) more();
        ctrl = managers->AddComponent<ZCtrlDialogueCode>();
    }
    // Needs the event bus to exist, so it follows the scene's assembly.
    RecordEvents();
}

// Builds the map nodes by hand and keeps references to the parts that tests touch. The caller
// receives the root.
engine::Ref<engine::Node> GameFixture::BuildMap() {
    auto map = scene.CreateNode("TransMap");
    mapStatic = engine::Node::Create("Static", map.Get());
    auto spine = engine::Node::Create("Spine", map.Get());
    skeleton = spine->AddComponent<engine::SkeletonAnimation>();
    skeletonDisplay = spine->AddComponent<engine::SkeletonRenderTexture>();
    talkNext = engine::Node::Create("BtnTalkNext", map.Get());
    talkNext->SetPosition({0, 3, 0});
    talkNext->AddComponent<engine::EventTrigger>();
    talkNext->AddComponent<engine::BoxCollider2D>()->size = {2, 2};
    return map;
}

void GameFixture::Frames(int n, double dt) {
    for (int i = 0; i < n; ++i) scene.Frame(dt);
}

// The condition is tested before each frame and once more after the last. With maxFrames 3 it is
// seen after 0, 1, 2 and 3 frames, and no frame runs if it already holds.
bool GameFixture::RunUntil(const std::function<bool()>& pred, int maxFrames, double dt) {
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        scene.Frame(dt);
    }
    return pred();
}

// Adding 0.5 rounds to the nearest frame count. 0.3 / 0.1 comes out just below 3 in floating point
// and would otherwise be cut to 2 frames.
void GameFixture::RunFor(double seconds, double dt) { Frames(static_cast<int>(seconds / dt + 0.5), dt); }

void GameFixture::Settle() {
    // One frame always runs first, so a block that is raised only during that frame is still
    // waited for.
    Frames(1);
    ASSERT_TRUE(RunUntil([this] { return !ui->IsBlocked(); })) << "the input block stayed";
}

void GameFixture::Open(const engine::Ref<moxly::ZUIWin>& w) {
    ui->WinShow<moxly::ZUIWin>(w);
    Settle();
}

void GameFixture::Open(const engine::Ref<moxly::ZUIWin>& w, const std::string& blockPath) {
    // Set before the window is shown, because a window may read the path while it opens, as
    // StandInWin does.
    dialogue->BlockPathToOpen = blockPath;
    Open(w);
}

void GameFixture::Hide(const engine::Ref<moxly::ZUIWin>& w) {
    ui->WinHide<moxly::ZUIWin>(w);
    Settle();
}

void GameFixture::CloseAll() {
    // A copy: hiding moves the window to the end of the list.
    auto wins = ui->WinList();
    for (const auto& w : wins) {
        if (Shown(w)) ui->WinHide<moxly::ZUIWin>(w);
    }
    // Waits for the windows as well as the input block, and reads the current window list afresh
    // on each check.
    RunUntil([&] {
        for (const auto& w : ui->WinList()) {
            if (Shown(w)) return false;
        }
        return !ui->IsBlocked();
    });
}

void GameFixture::ShowWin(const std::string& cls) {
    ZWinByName::Show(cls);
    Settle();
}

void GameFixture::HideWin(const std::string& cls) {
    ZWinByName::Hide(cls);
    Settle();
}

engine::Ref<engine::Node> GameFixture::At(const std::string& path) const {
    auto n = canvas->Find(path);
    // Throws for a missing node, which lets callers dereference the result directly. Child below
    // records a test failure and returns an empty reference instead.
    if (!n) throw std::out_of_range("no node Canvas/" + path);
    return n;
}

engine::Ref<engine::Node> GameFixture::Child(const moxly::ZUIWin& w, const std::string& path) const {
    auto n = w.GetNode().Find(path);
    EXPECT_TRUE(n) << "no " << path << " under " << w.GetNode().Path();
    return n;
}

void GameFixture::Click(const moxly::ZUIWin& w, const std::string& path) {
    auto b = ChildComponent<engine::Button>(w, path);
    ASSERT_TRUE(b) << path << " is no button";
    // What the event system tests before a click reaches a button.
    if (!b->IsInteractable() || !b->GetNode().ActiveInHierarchy()) return;
    // Calls the button's handlers directly, without pointer input or a frame. Use ClickAt when the
    // hit test itself matters.
    b->onClick.Invoke();
}

engine::Vec2 GameFixture::ScreenOf(const std::string& path) const {
    return engine::RectTransformUtility::ScreenCenterOf(*At(path));
}

void GameFixture::ClickAt(const std::string& path) {
    // The click is only queued as input here; the frame that follows gives the scene the chance to
    // handle it.
    input.Click(ScreenOf(path));
    Frames(1);
}

void GameFixture::DragFromTo(const std::string& from, const std::string& to) {
    engine::Vec2 a = ScreenOf(from);
    engine::Vec2 b = ScreenOf(to);
    // The pointer reaches the start before it is pressed, and each stage gets its own frame, so
    // the scene sees move, press, drag and release separately.
    input.PointerMove(a);
    Frames(1);
    input.PointerDown(a);
    Frames(1);
    constexpr int steps = 6;
    for (int i = 1; i <= steps; ++i) {
        // Runs from 1/6 to 1, so the last move is already at the target when the pointer is
        // released. A drag from x 0 to 60 passes 10, 20, 30, 40, 50 and 60.
        float t = static_cast<float>(i) / steps;
        input.PointerMove({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
        Frames(1);
    }
    input.PointerUp(b);
    Frames(1);
}

void GameFixture::NewGame() {
    // Only the saved and temporary data return to their defaults; the configuration tables stay as
    // they are.
    data->Persist = ZDataPersist{};
    data->Temp = ZDataTemp{};
}

void GameFixture::NewVisit() {
    NewGame();
    // Must follow NewGame, which replaces Temp and would wipe the character.
    data->Temp.CharaNow = "Lily";
}

void GameFixture::ReplaceTable(const std::string& file, const std::string& json) {
    // Serves the given text for one table and reads the others from the fixture's resource folder,
    // overlays included. The function refers to the arguments of this call, so it must not be kept
    // beyond it.
    auto loader = [&](const std::string& name) {
        if (name == file) return engine::JsonNode::Parse(json, name);
        std::ifstream in(resources / "Configs" / (name + ".json"));
        std::stringstream text;
        text << in.rdbuf();
        return engine::JsonNode::Parse(text.str(), name);
    };
    data->Config.Emplace(loader);
}

void GameFixture::WriteSlot(const std::string& json, std::optional<std::time_t> when) {
    const std::string path = ZMgrData::PathPersist(0);
    engine::Files::WriteAllText(path, json);
    if (when) {
        // The time is set after writing, because writing the file updates it. Access and
        // modification time both get the given value, in whole seconds.
        utimbuf times{*when, *when};
        ASSERT_EQ(utime(path.c_str(), &times), 0);
    }
}

std::string GameFixture::SettingsFileText() const {
    const std::string path = ZMgrData::PathSettings();
    // A missing file and an empty one both give an empty string.
    return engine::Files::Exists(path) ? engine::Files::ReadAllText(path) : std::string();
}

void GameFixture::RecordEvents() {
    auto& bus = *moxly::ZMgrEvent::Ins;
    // Notes are appended in the order the handlers run, so tests can compare sequences. The
    // handlers refer to this fixture, which must still exist when an event is dispatched.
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
        // Copied at the moment of the event, as the dialogue may change the path later. An unset
        // path is stored as an empty string.
        pathAtTipsShow = dialogue->BlockPathToOpen.value_or("");
        note("DTipsShow " + e.BlockPath);
    }));
    bus.Regist<ZEStruct::DTipsHide>(moxly::ZEventHandler::From([note](const ZEStruct::DTipsHide& e) {
        // An empty path is written as "(any)" to keep the note readable.
        note("DTipsHide " + (e.BlockPath.empty() ? std::string("(any)") : e.BlockPath));
    }));
    bus.Regist<ZEStruct::EndCG>(moxly::ZEventHandler::From([note](const ZEStruct::EndCG& e) {
        note("EndCG " + e.CGPath);
    }));
}

void GameFixture::ClearNotes() {
    events.clear();
    // Moves the mark instead of clearing the log, so Errors and Music still see the earlier lines.
    soundMark_ = log.Recorded();
}

std::vector<std::string> GameFixture::Errors() const {
    std::vector<std::string> out;
    // Ignores the sound mark and covers all the lines the log still holds.
    for (const auto& line : log.Lines()) {
        if (line.level == engine::LogLevel::Error) out.push_back(line.text);
    }
    return out;
}

std::vector<std::string> GameFixture::SoundsPlayed() const {
    return Reported(log, engine::LogLevel::Warning, SoundPrefix, soundMark_);
}

std::vector<std::string> GameFixture::TakeSounds() {
    auto out = SoundsPlayed();
    // Moved only after the sounds were read, so each sound is returned by one call and the next
    // starts after it.
    soundMark_ = log.Recorded();
    return out;
}

int GameFixture::CountSound(const std::string& name) const {
    // Counts exact names, and only since the last ClearNotes or TakeSounds.
    auto sounds = SoundsPlayed();
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), name));
}

// Uses no mark, so tracks from before ClearNotes are included.
std::vector<std::string> GameFixture::Music() const { return Reported(log, engine::LogLevel::Warning, "no bgm: "); }

std::vector<std::string> BubbleTexts(const engine::Node& content) {
    std::vector<std::string> out;
    for (const auto& child : content.Children()) {
        auto node = child ? child->Find("Text/Content") : engine::Ref<engine::Node>();
        auto text = node ? node->GetComponent<engine::Text>() : engine::Ref<engine::Text>();
        // A child without the expected text node still adds "?", so positions in the result match
        // those of the children.
        out.push_back(text ? text->GetText() : "?");
    }
    return out;
}

}  // namespace game_test
