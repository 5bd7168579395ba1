/*
 * Keeps the windows in one ordered list whose front holds the focus: InitWin fills it, ToTop moves
 * a window to the front, and HideWin sends one to the back and gives the focus to the new front.
 * Input blocking is a depth counter driven by BlockShow and BlockHide, and the loading fades hold
 * it through a ZBlockGuard. MsgShow stores its message before it shows the box.
 */
#include "moxly/managers/ZMgrUI.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "engine/assets/Resources.h"
#include "engine/core/ExecutionOrder.h"
#include "engine/core/Guarded.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/EventSystem.h"
#include "moxly/managers/ZBlockGuard.h"
#include "moxly/managers/ZMgrEvent.h"
#include "moxly/ui/ZUIWinMsgBox.h"

ENGINE_REGISTER_COMPONENT(moxly::ZMgrUI, engine::ExecutionOrder::Managers);

namespace moxly {

void ZMgrUI::OnStarted() { GetNode().MarkKeepOnLoad(); }

void ZMgrUI::Fields(engine::FieldVisitor& v) {
    v.Field("PersistWins", PersistWins);
    v.Field("TweenDuration", TweenDuration);
    v.Field("LoadingDurationScale", LoadingDurationScale);
    v.Field("BlockObj", BlockObj);
    v.Field("CGroupLoading", CGroupLoading);
}

void ZMgrUI::InitWin(const std::vector<engine::Ref<ZUIWin>>& pwins) {
    // The list lets go of the former windows before unused assets are unloaded.
    winList_.clear();
    UnloadUnused();
    std::vector<engine::Ref<ZUIWin>> all = pwins;
    all.insert(all.end(), PersistWins.begin(), PersistWins.end());
    for (auto& w : all) {
        if (!w) continue;
        // A window is in the list and has its CGroup before its Init runs, so Init can use both.
        winList_.push_back(w);
        w->CGroup = w->GetComponent<engine::CanvasGroup>();
        w->Init();
    }
}

// Windows are matched by registered type name, not by a cast, so asking for a base class does not
// find a window whose TypeName() is that of a derived one. A type with a blank name finds nothing.
engine::Ref<ZUIWin> ZMgrUI::WinFindBase(std::type_index t) const {
    std::string name = engine::TypeRegistry::NameOf(t);
    if (std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isspace(c); })) return {};
    for (auto& w : winList_) {
        if (w && w->TypeName() == name) return w;
    }
    return {};
}

// Logs why a window cannot be used, with op naming the operation, and returns an empty reference,
// which ToTop passes on without touching the list.
engine::Ref<ZUIWin> ZMgrUI::Registered(engine::Ref<ZUIWin> w, std::type_index t, const char* op) const {
    if (!w) {
        engine::Log::Error(std::string(op) + ": no registered window of class " + engine::TypeRegistry::NameOf(t));
        return {};
    }
    if (std::find(winList_.begin(), winList_.end(), w) == winList_.end()) {
        engine::Log::Error(std::string(op) + ": window " + w->TypeName() + " on '" + w->GetNode().Name() +
                           "' was never registered");
        return {};
    }
    return w;
}

// With the list A, B, C, raising C gives C, A, B, and A stops taking input unless C is a widget or
// A has KeepInteractable set.
engine::Ref<ZUIWin> ZMgrUI::ToTop(engine::Ref<ZUIWin> w) {
    if (!w) return {};
    winList_.erase(std::remove(winList_.begin(), winList_.end(), w), winList_.end());
    winList_.insert(winList_.begin(), w);
    if (winList_.size() > 1 && !w->IsWidget && winList_[1] && !winList_[1]->KeepInteractable && winList_[1]->CGroup) {
        winList_[1]->CGroup->interactable = false;
    }
    ClearSelection();
    if (w->CGroup) w->CGroup->interactable = true;
    return w;
}

void ZMgrUI::HideWin(engine::Ref<ZUIWin> w) {
    // An inactive window returns here, so hiding it twice neither reorders the list nor moves the
    // focus.
    if (!w || !w->GetNode().ActiveSelf()) return;
    // Hiding A in the list A, B, C gives B, C, A, which makes B the window that gets the focus.
    winList_.erase(std::remove(winList_.begin(), winList_.end(), w), winList_.end());
    winList_.push_back(w);
    ClearSelection();
    if (!w->KeepInteractable && w->CGroup) w->CGroup->interactable = false;
    // The first window gets the focus back whether or not it lost it (itself, when alone).
    auto& first = winList_.front();
    if (first && first->GetNode().ActiveSelf()) {
        if (first->CGroup) first->CGroup->interactable = true;
        // A failing window must not keep the hidden one covering the screen without input.
        engine::RunGuarded("giving the focus back to " + first->TypeName(), [&] { first->OnRestoreFocus(); });
    }
    w->Hide();
}

void ZMgrUI::BlockShow() {
    SetNavigation(false);
    ++blockDepth_;
    if (BlockObj) BlockObj->SetActive(true);
}

// Only the outermost call lifts the block: after two BlockShow calls the first BlockHide leaves
// the depth at 1 and returns. A surplus call would bring it to -1, so it is set back to 0 and the
// next BlockShow counts from there.
void ZMgrUI::BlockHide() {
    --blockDepth_;
    if (blockDepth_ > 0) return;
    blockDepth_ = 0;
    if (BlockObj) BlockObj->SetActive(false);
    SetNavigation(true);
}

void ZMgrUI::MsgShow(std::string content, std::function<void()> cb, bool noCancel,
                     std::optional<std::string> strConfirmLocale, std::optional<std::string> strCancelLocale) {
    ZDataMsg msg;
    msg.Content = std::move(content);
    msg.CBConfirm = std::move(cb);
    msg.NoCancel = noCancel;
    msg.StrConfirm = std::move(strConfirmLocale);
    msg.StrCancel = std::move(strCancelLocale);
    // Replaces the data of any earlier message, its callback included.
    msgData_ = std::move(msg);
    // A box already shown does not run its activation hook again: refresh it, so a later
    // report is not hidden behind an earlier one.
    auto box = WinFind<ZUIWinMsgBox>();
    // Has to be read before WinShow, after which the box is active either way.
    bool wasShown = box && box->GetNode().ActiveSelf();
    WinShow<ZUIWinMsgBox>();
    if (wasShown) box->Refresh();
}

engine::Task<void> ZMgrUI::ShowLoading(bool cleanTempEvent) {
    // Temporary handlers are dropped even when there is no loading screen to show.
    if (cleanTempEvent && ZMgrEvent::Ins) ZMgrEvent::Ins->CleanTemp();
    if (!CGroupLoading) co_return;
    // Opened before the old fade is ended below: that fade's guard closes while this one is open,
    // so the depth goes 1, 2, 1 and input is not released in between.
    auto block = std::make_shared<ZBlockGuard>();
    engine::Ref<engine::CanvasGroup> g = CGroupLoading;
    // Completing the old fade runs its callback, which closes its guard. If that was a HideLoading
    // fade it also deactivates the node, so SetActive(true) must come after this line.
    engine::Tweens::Kill(g, true);
    g->alpha = 0;
    g->GetNode().SetActive(true);
    // Runs on the real clock, so the fade does not depend on game time. The callback closes the
    // guard when the fade ends, even if the coroutine still holds its share.
    auto fade = engine::TweenAlpha(*g, 1.0f, TweenDuration * LoadingDurationScale)
                    .SetClock(engine::Clock::Real)
                    .OnComplete([block] { block->Close(); });
    co_await fade;
}

engine::Task<void> ZMgrUI::HideLoading() {
    if (!CGroupLoading) co_return;
    auto block = std::make_shared<ZBlockGuard>();
    engine::Ref<engine::CanvasGroup> g = CGroupLoading;
    engine::Tweens::Kill(g, true);
    // Alpha is not reset first, so the fade starts from the current value. The node stays active
    // until the fade is done, or the screen would vanish at once.
    auto fade = engine::TweenAlpha(*g, 0.0f, TweenDuration * LoadingDurationScale)
                    .SetClock(engine::Clock::Real)
                    .OnComplete([g, block] {
                        g.Get()->GetNode().SetActive(false);
                        block->Close();
                    });
    co_await fade;
}

void ZMgrUI::UnloadUnused() { engine::Resources::UnloadUnusedAssets(); }

void ZMgrUI::ClearSelection() {
    if (auto es = engine::EventSystem::Current()) es->SetSelectedGameObject(nullptr);
}

// Without a current event system this does nothing.
void ZMgrUI::SetNavigation(bool on) {
    if (auto es = engine::EventSystem::Current()) es->sendNavigationEvents = on;
}

}  // namespace moxly
