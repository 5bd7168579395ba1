/*
 * Shows tips that can be redirected while they are on screen. ShowTip either opens the window at a
 * block or, if it is already open, stores the new path in DNextInfo and moves on. Init hooks
 * AdvanceTip to the end of a line, where it schedules the next step unless the block is finished.
 * A redirect during a running text tween is carried to that hook by isWaitingForNext.
 */
#include "game/ui/ZUIWinDialogueTips.h"

#include <memory>
#include <string>

#include "engine/core/ExecutionOrder.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "game/ui/ZUIHandlers.h"
#include "moxly/data/ZDialogueSyntax.h"
#include "moxly/managers/ZMgrAudio.h"
#include "moxly/managers/ZMgrDialogue.h"
#include "moxly/managers/ZMgrUI.h"

ENGINE_REGISTER_COMPONENT(game::ZUIWinDialogueTips, engine::ExecutionOrder::Windows);

namespace game {

void ZUIWinDialogueTips::Init() {
    ZUIWinDialogue::Init();
    box_ = FindChild("Con");
    ZUIHandlers::On<ZEStruct::DTipsShow>(*this, &ZUIWinDialogueTips::ShowTip);
    ZUIHandlers::On<ZEStruct::DTipsHide>(*this, &ZUIWinDialogueTips::HideTip);
    OnLineOver = [this] { AdvanceTip(); };
}

void ZUIWinDialogueTips::OnActivated() {
    // A redirect of an earlier showing says nothing about this one.
    isWaitingForNext = false;
    ZUIWinDialogue::OnActivated();
}

void ZUIWinDialogueTips::ShowTip(const ZEStruct::DTipsShow& e) {
    moxly::ZMgrAudio::Instance().SoundPlay("robot");
    if (GetNode().ActiveSelf() && DData) {
        DData->DNextInfo = e.BlockPath;
        if (TxtContentNow && engine::Tweens::IsTweening(TxtContentNow.Get())) {
            isWaitingForNext = true;
        } else {
            Next();
        }
        return;
    }
    moxly::ZMgrDialogue::Instance().BlockPathToOpen = e.BlockPath;
    moxly::ZMgrUI::Instance().WinShow<ZUIWinDialogueTips>(engine::Ref<ZUIWinDialogueTips>(this));
}

void ZUIWinDialogueTips::HideTip(const ZEStruct::DTipsHide& e) {
    if (!DData) return;
    // A blank path closes whatever tip is showing. Otherwise file and block must match, so a late
    // request for "Start/11004" leaves a tip of another block open.
    if (!moxly::ZDialogueSyntax::IsBlank(std::string_view(e.BlockPath)) &&
        e.BlockPath != DData->DFile.value_or("") + "/" + std::to_string(DData->DID)) {
        return;
    }
    moxly::ZMgrUI::Instance().WinHide<ZUIWinDialogueTips>(engine::Ref<ZUIWinDialogueTips>(this));
}

void ZUIWinDialogueTips::AdvanceTip() {
    if (!isWaitingForNext) {
        std::size_t lines = 0;
        if (DData->DFileBlocks) {
            auto it = DData->DFileBlocks->find(DData->DID);
            if (it != DData->DFileBlocks->end()) lines = it->second.size();
        }
        // DIndex counts from 0: in a block of 3 lines, index 1 gives 2 and goes on, index 2 gives
        // 3 and stops. An unknown block counts as 0 lines and stops too.
        if (static_cast<std::size_t>(DData->DIndex) + 1 >= lines) return;
    }
    isWaitingForNext = false;
    // Bound to this showing: hidden and shown again, the window starts afresh.
    engine::Ref<ZUIWinDialogueTips> self(this);
    std::weak_ptr<moxly::ZDataDialogue> showing = DData;
    engine::Tweens::DelayedCall(AdvanceDelay, [self, showing] {
        auto data = showing.lock();
        // In the delay the window may have been destroyed, hidden or shown anew with another
        // state; in each case this step is dropped.
        if (!self || !data || self->DData != data || !self->GetNode().ActiveSelf()) return;
        self->Next();
    });
}

}  // namespace game
