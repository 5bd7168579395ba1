/*
 * Shared setup for the window tests: windows that count their hooks, and a scene that builds the
 * managers, the overlay and three such windows. A test changes a window's public settings, calls
 * the manager through ui, advances time with Frames or Settle, and reads the counters or the
 * journal. The two throw flags make a hook fail after it has been counted and noted, so a failing
 * call still leaves its trace.
 */
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "moxly/ZSkeletonScene.h"
#include "moxly/ui/ZUIBuild.h"
#include "moxly/ui/ZUIWin.h"

// Windows that count their hooks; the test scene is managers + overlay + windows under an init.
class CountingWin : public moxly::ZUIWin {
public:
    int inits = 0, restores = 0, showOvers = 0, hideOvers = 0, activations = 0, deactivations = 0;
    bool throwOnActivate = false;
    bool throwOnRestore = false;
    // Not owned, and null means no notes are taken. It must outlive the scene, because teardown
    // still calls hooks that write to it.
    std::vector<std::string>* journal = nullptr;

    void Init() override { ++inits; }
    void OnRestoreFocus() override {
        ++restores;
        Note("restore");
        if (throwOnRestore) throw std::runtime_error("focus failed");
    }
    void SetFadeOptions(float delay, bool ignoreTimeScale) {
        ShowDelay = delay;
        IgnoreTimeScale = ignoreTimeScale;
    }

protected:
    // Prefixing the class name keeps windows apart in one journal, as in "WinA.activated".
    void Note(const std::string& what) {
        if (journal) journal->push_back(TypeName() + "." + what);
    }
    void OnShowOver() override {
        ++showOvers;
        Note("showOver");
    }
    void OnHideOver() override {
        ++hideOvers;
        Note("hideOver");
    }
    void OnActivated() override {
        ++activations;
        Note("activated");
        if (throwOnActivate) throw std::runtime_error("activation failed");
    }
    void OnDeactivated() override {
        ++deactivations;
        Note("deactivated");
    }
};

// The classes add nothing, but the manager looks windows up by exact class, so each registered
// window needs a type of its own. WinASub stays unregistered to show that a derived class does not
// match WinA.
class WinA : public CountingWin {};
class WinB : public CountingWin {};
class WinC : public CountingWin {};
class WinASub : public WinA {};

// The declaration order matters. The scene and the three window handles come before skeleton,
// whose build callback uses the scene and fills the handles. The last three members come after it
// because they copy handles out of it.
struct WindowScene {
    engine::Scene scene;
    engine::Ref<WinA> a;
    engine::Ref<WinB> b;
    engine::Ref<WinC> c;
    moxly::ZSkeletonScene skeleton;
    engine::Ref<moxly::ZMgrUI> ui = skeleton.UI;
    engine::Ref<engine::Node> block = skeleton.Block;
    engine::Ref<engine::EventSystem> events = skeleton.Events;

    // Windows A, B, C registered in that order, all hidden; then the message box, if asked for.
    explicit WindowScene(bool withMessageBox = false)
        : skeleton(moxly::ZSkeletonScene::Build(
              scene,
              [this](engine::Node& canvas) {
                  a = moxly::ZUIBuild::AddWindow<WinA>("WinA", &canvas);
                  b = moxly::ZUIBuild::AddWindow<WinB>("WinB", &canvas);
                  c = moxly::ZUIBuild::AddWindow<WinC>("WinC", &canvas);
              },
              withMessageBox)) {}

    void Frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) scene.Frame(dt);
    }
    // Lets every running fade end.
    void Settle() { Frames(60, 0.05); }
};
