/*
 * Assembles a scene in code: a node carrying the managers, an event system, and a canvas with the
 * caller's windows, an optional message box and a blocker. The returned struct holds references to
 * the main pieces so that the caller can reach them without searching.
 */
#include "moxly/ZSkeletonScene.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "moxly/managers/ZMgrInput.h"
#include "moxly/ui/ZUIBuild.h"
#include "moxly/ui/ZUIInitWin.h"

namespace moxly {

namespace {

engine::Ref<ZUIWinMsgBox> AddMessageBox(engine::Node* canvas) {
    using B = ZUIBuild;
    auto box = B::Fill("MsgBox", canvas);
    // The box starts hidden and stays so until something activates its node.
    box->SetActive(false);
    box->AddComponent<engine::CanvasGroup>();
    B::AddImage(*box, engine::Color(0, 0, 0, 0.55f));  // dims and catches everything under the box
    B::AddImage(*B::Place("Panel", box.Get(), 0, 0, 1000, 420), engine::Color(0.16f, 0.12f, 0.22f, 0.97f));
    auto win = box->AddComponent<ZUIWinMsgBox>();
    // Text and buttons are children of the box, not of Panel, so moving or hiding Panel alone
    // leaves them where they are.
    win->TextMsg = B::AddText(*B::Place("Text", box.Get(), 0, 60, 900, 200), "", 44, engine::Color(1, 1, 1));
    win->BtnConfirm = B::AddButton("BtnConfirm", box.Get(), 180, -130, 260, 90, "OK");
    win->BtnCancel = B::AddButton("BtnCancel", box.Get(), -180, -130, 260, 90, "Cancel");
    return win;
}

}  // namespace

ZSkeletonScene ZSkeletonScene::Build(engine::Scene& scene, const std::function<void(engine::Node& canvas)>& addWindows,
                                     bool withMessageBox) {
    // Lives until the return, so the whole build, including the BlockObj assignment, falls within
    // one batch.
    engine::Scene::Batch batch(scene);
    ZSkeletonScene s;
    s.Managers = scene.CreateNode("Managers");
    s.Event = s.Managers->AddComponent<ZMgrEvent>();
    s.Res = s.Managers->AddComponent<ZMgrRes>();
    s.UI = s.Managers->AddComponent<ZMgrUI>();
    s.Managers->AddComponent<ZMgrInput>();
    s.Audio = s.Managers->AddComponent<ZMgrAudio>();
    s.Dialogue = s.Managers->AddComponent<ZMgrDialogue>();
    s.Events = scene.CreateNode("EventSystem")->AddComponent<engine::EventSystem>();
    s.Canvas = scene.CreateNode("Canvas");
    s.Canvas->AddComponent<engine::Canvas>();
    s.Canvas->AddComponent<ZUIInitWin>();
    if (addWindows) addWindows(*s.Canvas);
    // Without a message box, s.MsgBox keeps its default value.
    if (withMessageBox) s.MsgBox = AddMessageBox(s.Canvas.Get());
    // Created after the windows and the message box, which places it behind them in the canvas's
    // child order.
    s.Block = ZUIBuild::Fill("Block", s.Canvas.Get());
    ZUIBuild::AddImage(*s.Block, engine::Color(0, 0, 0, 0));
    s.Block->SetActive(false);
    s.UI->BlockObj = s.Block;
    return s;
}

}  // namespace moxly
