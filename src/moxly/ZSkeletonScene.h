#pragma once

#include <functional>

#include "engine/core/Node.h"
#include "engine/core/Ref.h"

#include "engine/core/Scene.h"
#include "engine/ui/EventSystem.h"
#include "moxly/managers/ZMgrAudio.h"
#include "moxly/managers/ZMgrDialogue.h"
#include "moxly/managers/ZMgrEvent.h"
#include "moxly/managers/ZMgrRes.h"
#include "moxly/managers/ZMgrUI.h"
#include "moxly/ui/ZUIWinMsgBox.h"

namespace moxly {

// The scene every screen of the framework stands in: the managers on "Managers", the event
// system, the "Canvas" whose ZUIInitWin registers the windows below it, the message box
// "Canvas/MsgBox" and the input-block overlay "Canvas/Block", over everything. Built in code
// for the tests and the benchmarks; the game's own scene is a file with the same parts.
class ZSkeletonScene {
public:
    engine::Ref<engine::Node> Managers;
    engine::Ref<ZMgrEvent> Event;
    engine::Ref<ZMgrRes> Res;
    engine::Ref<ZMgrUI> UI;
    engine::Ref<ZMgrAudio> Audio;
    engine::Ref<ZMgrDialogue> Dialogue;
    engine::Ref<engine::EventSystem> Events;
    engine::Ref<engine::Node> Canvas;
    engine::Ref<ZUIWinMsgBox> MsgBox;  // absent when built without one
    engine::Ref<engine::Node> Block;

    // `addWindows` puts the scene's own windows under the canvas, before the message box and
    // the overlay. Everything is created when the outermost batch closes, the end of Build
    // unless the caller holds one open: the managers first, then the window registration.
    static ZSkeletonScene Build(engine::Scene& scene, const std::function<void(engine::Node& canvas)>& addWindows = {},
                                bool withMessageBox = true);
};

}  // namespace moxly
