/*
 * Lets the player pick one case file and turns the choice into an ending. The children of the list
 * and the rows of the character table are matched by position: child j shows row j, and j is also
 * the number ChooseSequence compares with RightFile. Init wires the buttons once, and OnActivated
 * refreshes labels, visibility and scale at each showing. The result leaves through shared data,
 * EndIndex and BlockPathToOpen, which are set before the next window opens.
 */
#include "game/ui/ZUIWinIdentification.h"

#include "engine/core/ExecutionOrder.h"
#include "engine/core/NullReferenceError.h"
#include "engine/core/TypeRegistry.h"
#include "engine/task/Spawn.h"
#include "engine/task/Wait.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/Text.h"
#include "game/ZWinByName.h"
#include "game/data/ZEStruct.h"
#include "game/data/ZMgrData.h"
#include "game/ui/ZUIWinRecord.h"
#include "moxly/managers/ZBlockGuard.h"
#include "moxly/managers/ZMgrAudio.h"
#include "moxly/managers/ZMgrDialogue.h"
#include "moxly/managers/ZMgrEvent.h"
#include "moxly/managers/ZMgrUI.h"

ENGINE_REGISTER_COMPONENT(game::ZUIWinIdentification, engine::ExecutionOrder::Windows);

namespace game {

namespace {

// The label sits two levels down, on the first child of the file's first child. A gap at either
// level ends in the same error, which names the file.
engine::Text& LabelOf(const engine::Node& file) {
    auto holder = file.Child(0);
    auto label = holder ? holder->Child(0) : engine::Ref<engine::Node>();
    auto text = label ? label->GetComponent<engine::Text>() : engine::Ref<engine::Text>();
    if (!text) throw engine::NullReferenceError("ZUIWinIdentification: the case file " + file.Path() + " has no label");
    return *text;
}

}  // namespace

void ZUIWinIdentification::Init() {
    list_ = FindChild("List");
    WireButton<ZUIWinIdentification>(FindChild<engine::Button>("BtnRecord"),
                                     [](ZUIWinIdentification&) { moxly::ZMgrUI::Instance().WinShow<ZUIWinRecord>(); });
    WireButton<ZUIWinIdentification>(FindChild<engine::Button>("BtnSettings"),
                                     [](ZUIWinIdentification&) { ZWinByName::Show("ZUIWinSettings"); });
    for (int j = 0; j < list_->ChildCount(); ++j) {
        auto file = list_->Child(j);
        auto button = file->GetComponent<engine::Button>();
        if (!button) throw engine::NullReferenceError("ZUIWinIdentification: the case file " + file->Path() + " has no button");
        // The index is captured by value, as the loop variable is gone when a click comes. NoSound
        // is passed because ChooseSequence plays "paper" itself.
        WireButton<ZUIWinIdentification>(button, [j](ZUIWinIdentification& w) { w.ChooseFile(j); }, NoSound);
        WireHover<ZUIWinIdentification>(file);
    }
}

void ZUIWinIdentification::OnActivated() {
    moxly::ZMgrAudio::Instance().SoundPlay("fast");
    const auto& rows = ZMgrData::Instance().Config->TbChara.DataList();
    for (int j = 0; j < list_->ChildCount(); ++j) {
        auto file = list_->Child(j);
        // A case file with no character to stand for is left out of the choice.
        bool has = static_cast<std::size_t>(j) < rows.size();
        file->SetActive(has);
        if (has) LabelOf(*file).SetText(rows[static_cast<std::size_t>(j)]->Name + "_file");
        // The file chosen in an earlier showing was shrunk to 0.001 and has to be brought back to
        // full size.
        file->SetLocalScale({1, 1, 1});
    }
}

void ZUIWinIdentification::ChooseFile(int j) { engine::Spawn(this, ChooseSequence(j)); }

engine::Task<void> ZUIWinIdentification::ChooseSequence(int j) {
    engine::Ref<ZUIWinIdentification> self(this);
    moxly::ZMgrAudio::Instance().SoundPlay("paper");
    moxly::ZBlockGuard block;
    auto file = list_->Child(j);
    auto shrink = engine::TweenLocalScale(*file, 0.001f, 2 * moxly::ZMgrUI::Instance().TweenDuration);
    co_await shrink;
    // The guard covers the shrinking, so it is closed before the window is hidden and the wait
    // begins.
    block.Close();
    if (!self) co_return;
    moxly::ZMgrUI::Instance().WinHide<ZUIWinIdentification>(self);
    // From here on only managers are used and no member of the window, so it may be gone by the
    // end of the wait.
    co_await engine::Delay(WaitAfterHide);
    auto& temp = ZMgrData::Instance().Temp;
    auto& dialogue = moxly::ZMgrDialogue::Instance();
    // Positions count from 0, so RightFile = 1 is the second file in the list.
    if (j == RightFile) {
        // Sent while the ending window is still hidden, so that it takes the picture at once;
        // after Show it would start a fade beside the opening animation.
        moxly::ZMgrEvent::Instance().Dispatch(ZEStruct::EndCG{"CG1-1"});
        temp.EndIndex = 1;
        dialogue.BlockPathToOpen = "End/10001";
        ZWinByName::Show("ZUIWinEnding");
    } else {
        // A wrong choice goes straight to the dialogue, without the ending window and its picture.
        temp.EndIndex = 2;
        dialogue.BlockPathToOpen = "End/10004";
        ZWinByName::Show("ZUIWinDialogueMain");
    }
}

}  // namespace game
