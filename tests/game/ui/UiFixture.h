#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Input.h"
#include "game/ZMgrGame.h"
#include "game/data/ZMgrData.h"
#include "moxly/managers/ZMgrEvent.h"
#include "moxly/managers/ZMgrUI.h"
#include "support/LogCapture.h"
#include "support/ResourceRootScope.h"
#include "support/TempDir.h"

namespace game_ui_test {

using V = std::vector<std::string>;

// The framework's scene with the game's data on the shipped configuration, the named window
// templates of assets/Resources/UI under the canvas and a stand-in "ItemIcon" atlas whose
// sprites are named as asked. Events of the bus and sounds asked for are noted by name.
class UiFixture : public ::testing::Test {
protected:
    static constexpr double Frame60 = 1.0 / 60.0;

    explicit UiFixture(const std::vector<std::string>& windows);
    ~UiFixture() override;

    void Frames(int n, double dt = Frame60);
    bool RunUntil(const std::function<bool()>& pred, int maxFrames = 600, double dt = Frame60);
    // Runs until no window fades and nothing blocks the input.
    void Settle();

    engine::Ref<engine::Node> Win(const std::string& name) const;
    engine::Ref<engine::Node> At(const std::string& path) const;
    // Where a node's centre is on the 1920x1080 screen.
    engine::Vec2 ScreenOf(const std::string& path) const;
    void ClickAt(const std::string& path);
    // Presses on one node, moves over a few frames and releases over another.
    void DragFromTo(const std::string& from, const std::string& to);
    // Rebuilds the configuration tables with one file's text replaced ("tbtarot").
    void ReplaceTable(const std::string& file, const std::string& json);
    void ShowWin(const std::string& cls);
    void HideWin(const std::string& cls);

    std::vector<std::string> SoundsPlayed() const;
    std::vector<std::string> Errors() const;
    void ClearNotes();

    game::ZDataTemp& Temp() { return data->Temp; }
    game::ZDataPersist& Persist() { return *data->Persist; }

    std::vector<std::string> events;

    testing_support::LogCapture log;
    testing_support::TempDir dataDir;
    testing_support::ResourceRootScope root;
    engine::Scene scene;
    engine::Input& input;
    engine::Ref<game::ZMgrData> data;
    engine::Ref<moxly::ZMgrUI> ui;
    engine::Ref<engine::Node> managers;
    engine::Ref<game::ZMgrGame> game;
    engine::Ref<engine::Node> canvas;
    std::size_t logMark_ = 0;
};

}  // namespace game_ui_test
