#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"
#include "game/ZCtrlDialogueCode.h"
#include "game/data/ZMgrData.h"
#include "moxly/managers/ZMgrDialogue.h"
#include "moxly/managers/ZMgrUI.h"
#include "support/LogCapture.h"
#include "support/ResourceRootScope.h"
#include "support/TempDir.h"

namespace story_test {

// The framework's skeleton scene with the game data, the game's command handler and the story
// windows made from their own template files, on the game's resources plus small test
// dialogues ("Dialogues/Talk", ...) and a test atlas "ItemIcon".
class StoryFixture : public ::testing::Test {
protected:
    static constexpr double Frame60 = 1.0 / 60.0;

    // The window classes, by their template names under "UI/", to put into the scene.
    explicit StoryFixture(const std::vector<std::string>& windows);
    ~StoryFixture() override;

    void Frames(int n, double dt = Frame60);
    bool RunUntil(const std::function<bool()>& pred, int maxFrames = 900, double dt = Frame60);
    // Runs until no fade or other input block is left.
    void Settle();
    // Shows the window at the block path and runs until its fade-in has ended.
    void Open(const engine::Ref<moxly::ZUIWin>& win, const std::string& path);
    // A fresh save record, and a visit of "Lily".
    void NewVisit();

    template <class W>
    engine::Ref<W> Win(const std::string& className) {
        auto node = scene.Find("Canvas/" + className);
        EXPECT_TRUE(node) << className;
        return node ? node->GetComponent<W>() : engine::Ref<W>();
    }

    std::vector<std::string> Errors() const;
    // Sounds asked for, by name, in order (the test resources hold no clips).
    std::vector<std::string> Sounds() const;
    int CountSound(const std::string& name) const;

    testing_support::LogCapture log;
    testing_support::TempDir dataDir;
    testing_support::TempDir resDir;
    testing_support::ResourceRootScope root;
    engine::Scene scene;
    engine::Input& input;
    engine::Ref<game::ZMgrData> data;
    engine::Ref<moxly::ZMgrUI> ui;
    engine::Ref<moxly::ZMgrDialogue> dialogue;
    engine::Ref<game::ZCtrlDialogueCode> ctrl;
};

// The texts of a node's children's line boxes ("Text/Content"), in order.
std::vector<std::string> BubbleTexts(const engine::Node& content);

}  // namespace story_test
