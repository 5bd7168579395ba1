/*
 * Stages an ending in a fixed order: picture, opening animation, dialogue, title. The picture
 * arrives by the EndCG event and may come before the window is shown, while the caption number and
 * the dialogue path are read from shared managers and must be set beforehand. OnActivated puts all
 * parts at their starting places, OnShowOver runs AniStart, and this opens the dialogue window at
 * its end. After the coroutines wait, they check that the window still exists before touching its
 * members.
 */
#include "game/ui/ZUIWinEnding.h"

#include <exception>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/assets/Sprite.h"
#include "engine/core/ExecutionOrder.h"
#include "engine/core/Log.h"
#include "engine/core/NullReferenceError.h"
#include "engine/core/TypeRegistry.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/task/Spawn.h"
#include "engine/task/Wait.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/UiTweens.h"
#include "game/ZWinByName.h"
#include "game/data/ZMgrData.h"
#include "game/ui/ZUIWinTitle.h"
#include "moxly/ZEventHandler.h"
#include "moxly/managers/ZBlockGuard.h"
#include "moxly/managers/ZMgrDialogue.h"
#include "moxly/managers/ZMgrEvent.h"
#include "moxly/managers/ZMgrUI.h"

ENGINE_REGISTER_COMPONENT(game::ZUIWinEnding, engine::ExecutionOrder::Windows);

namespace game {

namespace {

// The end talk tells this ending; every other one is told in the big-portrait dialogue.
constexpr const char* EndTalkBlock = "End/10006";
// AniStart brings one coordinate of each to 0: the line rises from -1100 and keeps its x of 819,
// while the two bars slide in from opposite sides.
constexpr engine::Vec2 LineStart{819, -1100};
constexpr engine::Vec2 BottomStart{1920, 0};
constexpr engine::Vec2 TopStart{-1920, 0};

float Duration() { return moxly::ZMgrUI::Instance().TweenDuration; }

template <class T>
T& Required(const engine::Ref<T>& r, const char* field) {
    // The message names the field, so a scene that lacks a reference fails in Init and not in the
    // middle of the animation.
    if (!r) throw engine::NullReferenceError(std::string("ZUIWinEnding has no ") + field);
    return *r;
}

}  // namespace

void ZUIWinEnding::Fields(engine::FieldVisitor& v) {
    ZUIWin::Fields(v);
    v.Field("RTransTop", RTransTop);
    v.Field("RTransBottom", RTransBottom);
    v.Field("RTransLine", RTransLine);
    v.Field("ImgBG", ImgBG);
    v.Field("TxtEnd", TxtEnd);
    v.Field("RTransBubble", RTransBubble);
}

void ZUIWinEnding::Init() {
    Required(RTransTop, "top bar (RTransTop)");
    Required(RTransBottom, "bottom bar (RTransBottom)");
    Required(RTransLine, "line (RTransLine)");
    Required(ImgBG, "picture (ImgBG)");
    Required(TxtEnd, "caption (TxtEnd)");
    moxly::ZMgrEvent::Instance().Regist<ZEStruct::EndCG>(moxly::ZEventHandler::Of(this, &ZUIWinEnding::ShowEndCG));
}

void ZUIWinEnding::ShowEndCG(const ZEStruct::EndCG& e) {
    engine::Ref<engine::Sprite> picture;
    try {
        picture = engine::Resources::Load<engine::Sprite>("EndCG/" + e.CGPath);
    } catch (const std::exception& ex) {
        // A path that leaves the resource folder names no picture.
        engine::Log::Exception(ex, "ZUIWinEnding: the picture EndCG/" + e.CGPath);
    }
    // Reached after an exception too. The sequence goes on without a picture, so a bad path does
    // not stop the ending.
    if (!picture) engine::Log::Warning("ZUIWinEnding: no picture EndCG/" + e.CGPath);
    if (GetNode().ActiveSelf()) {
        engine::Spawn(this, SwapPicture(std::move(picture)));
        return;
    }
    // No fade is needed while hidden, as OnActivated starts the image from black.
    ImgBG->SetSprite(std::move(picture));
}

engine::Task<void> ZUIWinEnding::SwapPicture(engine::Ref<engine::Sprite> picture) {
    engine::Ref<ZUIWinEnding> self(this);
    engine::Ref<engine::Image> img = ImgBG;
    // The guard lives in the coroutine frame, so it spans both fades and also ends on the early
    // return.
    moxly::ZBlockGuard block;
    co_await engine::TweenColor(*img, engine::Color::Black(), Duration());
    if (!self || !img) co_return;
    // Swapped while the image is fully black, so the change itself is not seen.
    img->SetSprite(std::move(picture));
    co_await engine::TweenColor(*img, engine::Color::White(), Duration());
}

void ZUIWinEnding::OnActivated() {
    ImgBG->SetColor(engine::Color::Black());
    // EndIndex must be set before the window is shown: 1 gives "-  END.1  -".
    TxtEnd->SetText("-  END." + std::to_string(ZMgrData::Instance().Temp.EndIndex) + "  -");
    TxtEnd->SetColor({1, 1, 1, 0});
    RTransLine->SetAnchoredPosition(LineStart);
    RTransBottom->SetAnchoredPosition(BottomStart);
    RTransTop->SetAnchoredPosition(TopStart);
    if (RTransBubble) RTransBubble->SetActive(false);
}

void ZUIWinEnding::OnShowOver() {
    ZUIWin::OnShowOver();
    engine::Spawn(this, AniStart());
}

// The steps take 3d, 0.5 s, 2d and 2d in turn: with d at 0.5 that makes 1.5 + 0.5 + 1 + 1 = 4
// seconds.
engine::Task<void> ZUIWinEnding::AniStart() {
    engine::Ref<ZUIWinEnding> self(this);
    const float d = Duration();
    moxly::ZBlockGuard block;
    co_await engine::TweenAnchoredY(*RTransLine, 0, 3 * d).SetEase(engine::Ease::Linear);
    co_await engine::Delay(0.5);
    // One check serves both waits above, since no member is touched between them.
    if (!self) co_return;
    // The bars are not awaited: they run alongside the picture's fade, which lasts as long and is
    // the one waited for.
    engine::TweenAnchoredX(*RTransTop, 0, 2 * d);
    engine::TweenAnchoredX(*RTransBottom, 0, 2 * d);
    co_await engine::TweenColor(*ImgBG, engine::Color::White(), 2 * d);
    if (!self) co_return;
    co_await engine::TweenAlpha(*TxtEnd, 1, 2 * d);
    if (!self) co_return;
    // Closed before the dialogue opens, so the guard of the animation does not reach into it.
    block.Close();
    // The command or the accusation set the path before showing the ending.
    const auto& path = moxly::ZMgrDialogue::Instance().BlockPathToOpen;
    // An unset path falls to ZUIWinDialogueMain, as does any path but the end talk's.
    ZWinByName::Show(path && *path == EndTalkBlock ? "ZUIWinEndTalk" : "ZUIWinDialogueMain");
}

void ZUIWinEnding::OnHideOver() { engine::Spawn(this, TitleAfterwards()); }

engine::Task<void> ZUIWinEnding::TitleAfterwards() {
    // Nothing of the window is used after this wait, so no check for it is needed.
    co_await engine::Delay(1);
    moxly::ZMgrUI::Instance().WinShow<ZUIWinTitle>();
}

}  // namespace game
