/*
 * Plays a dialogue line by line in a window. Activation makes a fresh state and OnShowOver calls
 * Next, which chooses an index, waits until the block's lines are read and hands over to ShowLine.
 * ShowLine files the commands by character position and sets up the text; OnFrame then reveals
 * characters through RevealOne, which runs the commands due, until FinishDialogue runs the rest.
 * Lines without text go on through CheckAutoNext instead. The DData pointer also identifies the
 * showing: code that resumes after a load, a tween or a command compares it and stops if it has
 * changed.
 */
#include "moxly/ui/ZUIWinDialogue.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/assets/Resources.h"
#include "engine/core/Guarded.h"
#include "engine/core/Log.h"
#include "engine/core/NullReferenceError.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/ExecutionOrder.h"
#include "engine/core/TypeRegistry.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/task/Spawn.h"
#include "engine/task/Task.h"
#include "engine/task/Wait.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "moxly/data/ZDialogueSyntax.h"
#include "moxly/managers/ZMgrDialogue.h"
#include "moxly/managers/ZMgrUI.h"

ENGINE_REGISTER_COMPONENT(moxly::ZUIWinDialogue, engine::ExecutionOrder::Windows);

namespace moxly {

namespace {

// Marks an advance as automatic for as long as it runs, however it ends.
class AutoAdvance {
public:
    // Keeps the old value instead of assuming false, so that a nested advance does not clear the
    // mark while the outer one still runs.
    explicit AutoAdvance(bool& flag) : flag_(flag), old_(flag) { flag_ = true; }
    ~AutoAdvance() { flag_ = old_; }
    AutoAdvance(const AutoAdvance&) = delete;
    AutoAdvance& operator=(const AutoAdvance&) = delete;

private:
    bool& flag_;
    bool old_;
};

}  // namespace

void ZUIWinDialogue::Fields(engine::FieldVisitor& v) {
    ZUIWin::Fields(v);
    v.Field("BtnNext", BtnNext);
    v.Field("RImgBGOld", RImgBGOld);
    v.Field("RImgBGNew", RImgBGNew);
}

void ZUIWinDialogue::Init() {
    if (BtnNext) WireButton(BtnNext, &ZUIWinDialogue::Next, NoSound);
}

void ZUIWinDialogue::OnShowOver() { Next(); }

void ZUIWinDialogue::Hide() {
    if (ArrowNextNow) ArrowNextNow->SetActive(false);
    ZUIWin::Hide();
}

void ZUIWinDialogue::OnActivated() {
    // A new object is needed even for the same block: loads and tween actions left from the last
    // showing compare pointers to notice that they are out of date.
    DData = std::make_shared<ZDataDialogue>();
    // Belong to the showing that ended: a new one starts without them.
    isCamMoving = false;
    loading_ = nullptr;
    try {
        DData->BlockSet(ZMgrDialogue::Instance().BlockPathToOpen, -1);
    } catch (const std::exception& e) {
        engine::Log::Exception(e, "opening the dialogue window " + TypeName());
        return;
    }
    ReAssignTxt();
    ClearLast();
}

void ZUIWinDialogue::OnDialogueOver() {
    ZMgrUI::Instance().WinHide<ZUIWinDialogue>(engine::Ref<ZUIWinDialogue>(this));
}

float ZUIWinDialogue::tweenDuration() const {
    if (DFast && DFast()) return 0;
    return ZMgrUI::Instance().TweenDuration;
}

ZDataDialogue& ZUIWinDialogue::State() const {
    if (!DData) throw engine::NullReferenceError(TypeName() + " has no dialogue state: it was never shown");
    return *DData;
}

std::string ZUIWinDialogue::Where() const {
    if (!DData) return TypeName();
    return TypeName() + " at " + DData->DFile.value_or("") + "/" + std::to_string(DData->DID) + " line " +
           std::to_string(DData->DIndex);
}

void ZUIWinDialogue::ReAssignTxt() {
    // Lookups stop at the first one that fails; the rest keep their old values. No line box
    // at all (none made yet, as at activation) is no fault.
    try {
        engine::Ref<engine::Node> box = NextLineTransform();
        if (!box) return;
        engine::Ref<engine::Node> text = FindChild(*box, "Text");
        TxtContentNow = FindChild(*text, "Content")->GetComponent<engine::Text>();
        ArrowNextNow = FindChild(*text, "ArrowNext");
        TxtSpeakerNow = FindChild(*text, "Speaker")->GetComponentInChildren<engine::Text>(true);
    } catch (const std::exception& e) {
        engine::Log::Exception(e, "finding the line box of " + Where());
    }
}

// Drops a pending jump too, so ShowLine has to call it before it runs the line's commands; a jump
// set at position 0 would be lost otherwise.
void ZUIWinDialogue::ClearLast() {
    auto& d = State();
    DTextFadeTime = 0;
    d.DContentRealLen = 0;
    d.DContentIndex = 0;
    if (TxtContentNow) TxtContentNow->SetText("");
    if (TxtSpeakerNow) TxtSpeakerNow->GetNode().SetActive(false);
    d.DNextInfo.reset();
    if (ArrowNextNow) ArrowNextNow->SetActive(false);
}

void ZUIWinDialogue::OnFrame() {
    // A negative index means that no line is chosen yet, so neither the keys nor the typing clock
    // act.
    if (!CGroup || !CGroup->interactable || !DData || DData->DIndex < 0) return;
    bool key = (DFast && DFast()) || (DNextJustPressed && DNextJustPressed());
    if (key) {
        auto& ui = ZMgrUI::Ins;
        // With the blocker up the key is ignored, but the typing below goes on.
        bool blocked = ui && ui->BlockObj && ui->BlockObj->ActiveSelf();
        if (!blocked) {
            Next();
            return;
        }
    }
    // A hold returns before the clock is advanced, so no burst of characters follows its release.
    if (DData->DCodeWaiting || DData->DContentIndex >= DData->DContentRealLen) return;
    DTextFadeTime += engine::Time::Delta();
    // Exactly the gap is not enough, three frames of 1/60 s included.
    if (!(DTextFadeTime > DTextFadeTimeGap + RevealTolerance)) return;
    // Subtracts the gap instead of zeroing the clock, so the excess counts for the next character.
    // At 60 frames a second the fourth frame reaches about 0.067 s, reveals one and leaves about
    // 0.017 s.
    DTextFadeTime -= DTextFadeTimeGap;
    RevealOne();
}

// A command at position n runs once n characters are revealed: revealing index 0 sets
// DContentIndex to 1 and runs the commands filed under 1. Those under 0 have already run in
// ShowLine.
void ZUIWinDialogue::RevealOne() {
    auto data = DData;
    int index = data->DContentIndex;
    engine::Tween fade = FadeCharacterIn(index);
    data->DContentIndex = index + 1;
    ExecuteCodesNow(data->DContentIndex);
    // The commands may have started another showing or another line, which must not be finished
    // from here.
    if (DData != data || data->DContentIndex != data->DContentRealLen) return;
    // The last character is still fading in here, and FinishDialogue kills the text's tweens, so
    // it waits for the end of the fade. Without a fade it runs at once.
    if (fade.IsActive()) {
        fade.OnComplete(ForThisShowing([this] { FinishDialogue(); }));
    } else {
        FinishDialogue();
    }
}

engine::Tween ZUIWinDialogue::FadeCharacterIn(int index) {
    if (!DTMPAnimatorNow || !TxtContentNow || index < 0 || index >= DTMPAnimatorNow->CharacterCount()) return {};
    // The text element may no longer be the one the effect was made for.
    const auto& chars = TxtContentNow->GetTextInfo().characterInfo;
    // A character that is not drawn gets no fade, yet RevealOne still counts it, so it takes up a
    // command position and a typing gap.
    if (static_cast<std::size_t>(index) >= chars.size() || !chars[static_cast<std::size_t>(index)].isVisible) return {};
    return engine::TweenCharAlpha(*TxtContentNow, index, 1.0f, tweenDuration());
}

// Commands still filed or queued, hidden characters, a running text tween or a camera blend make
// the line unfinished. A hold with nothing else pending does not count; Next stops at its own
// check for that.
bool ZUIWinDialogue::LineUnfinished() const {
    const auto& d = State();
    if (!d.DCodesLater.empty() || !d.DCodes.empty()) return true;
    if (d.DContentRealLen >= 1 && d.DContentIndex < d.DContentRealLen) return true;
    if (TxtContentNow && engine::Tweens::IsTweening(TxtContentNow)) return true;
    if (isCamMoving) {
        auto& mgr = ZMgrDialogue::Ins;
        if (mgr && mgr->CamBrain && mgr->CamBrain->IsBlending()) return true;
    }
    return false;
}

void ZUIWinDialogue::Next() {
    // Called only for its exception when there is no state yet.
    State();
    // The file is read for this state already; its lines are not there yet.
    if (loading_ && loading_ == DData) return;
    if (LineUnfinished()) {
        FinishDialogue();
        return;
    }
    engine::Resources::UnloadUnusedAssets();
    if (DData->DCodeWaiting) return;
    if (DNextAvailable && !DNextAvailable()) return;
    // An advance that was asked for starts a new run; only those made by CheckAutoNext add up
    // towards the limit.
    if (!autoAdvancing_) autoSteps_ = 0;
    ChooseNextLine();

    auto data = DData;
    // Set before the load is spawned, so that a second Next during the read cannot move the index
    // again.
    loading_ = data;
    engine::Ref<ZUIWinDialogue> self(this);
    engine::Ref<ZMgrDialogue> mgr(&ZMgrDialogue::Instance());
    auto load = [](engine::Ref<ZUIWinDialogue> win, engine::Ref<ZMgrDialogue> manager,
                   std::shared_ptr<ZDataDialogue> state) -> engine::Task<void> {
        // Named: g++ 12 mishandles temporaries in a co_await operand.
        auto reading = manager->ReadBlockLines(state);
        co_await reading;
        if (!win) co_return;
        // Cleared only if it still belongs to this load; a later showing may have put its own
        // state here.
        if (win->loading_ == state) win->loading_ = nullptr;
        // A load begun for an earlier showing shows nothing in this one.
        if (win->DData != state) co_return;
        try {
            win->ShowLine();
        } catch (const std::exception& e) {
            engine::Log::Exception(e, "showing the dialogue line " + win->Where());
        }
    };
    engine::Spawn(self, load(self, mgr, data));
}

void ZUIWinDialogue::ChooseNextLine() {
    auto& d = State();
    if (ZDialogueSyntax::IsBlank(d.DNextInfo)) {
        ++d.DIndex;
        return;
    }
    std::string target = *d.DNextInfo;
    // The jump is used up before it is tried, so a bad target cannot be met again at the next
    // advance.
    d.DNextInfo.reset();
    if (target.find('/') != std::string::npos) {
        // BlockSet may throw after it has changed the file, so the old one is put back before
        // going on in the current block.
        auto oldFile = d.DFile;
        try {
            d.BlockSet(target, 0);
            return;
        } catch (const std::exception& e) {
            d.DFile = oldFile;
            engine::Log::Error("dialogue jump target \"" + target + "\" at " + Where() + " is no block path (" + e.what() +
                               "); going on with the next line");
            ++d.DIndex;
            return;
        }
    }
    std::int32_t number = 0;
    try {
        number = ZDialogueSyntax::ParseInt32(target);
    } catch (const std::exception& e) {
        engine::Log::Error("dialogue jump target \"" + target + "\" at " + Where() + " is neither a block path nor a line (" +
                           e.what() + "); going on with the next line");
        ++d.DIndex;
        return;
    }
    if (number >= 1000) {
        d.DIndex = 0;
    } else if (number != 0) {
        // The number is looked up as an InnerID, not as a position: "7" goes to the first record
        // with InnerID 7, wherever it stands in the block. Without a match the index stays -1. A
        // target of 0 skips this and keeps the current index.
        d.DIndex = -1;
        if (d.DFileBlocks) {
            auto it = d.DFileBlocks->find(d.DID);
            if (it != d.DFileBlocks->end()) {
                const auto& lines = it->second;
                for (std::size_t i = 0; i < lines.size(); ++i) {
                    if (lines[i].InnerID == number) {
                        d.DIndex = static_cast<std::int32_t>(i);
                        break;
                    }
                }
            }
        }
    }
}

void ZUIWinDialogue::ShowLine() {
    auto data = DData;
    // Keeps the line records valid whatever the commands below do to the state.
    auto blocks = data->DFileBlocks;
    // A subclass may swap the line here or end the dialogue by returning null.
    ZConfigDialogue* line = ReCheckLine(data->DLineNow());
    if (line == nullptr) {
        OnDialogueOver();
        return;
    }
    if (!ZDialogueSyntax::IsBlank(line->Content)) ReAssignTxt();

    data->DCodes.clear();
    // Raised before the new commands are filed, so a command loop still running for the previous
    // line sees the change and leaves the new entries alone.
    ++lineSerial_;
    std::vector<ZConfigDialogueCode> codes;
    try {
        codes = ZConfigDialogueCode::ReadCodes(line->Codes);
    } catch (const std::exception& e) {
        engine::Log::Error("malformed command text \"" + line->Codes.value_or("") + "\" in " + Where() + ": " + e.what());
        return;
    }
    // Commands at the same position keep the order in which ReadCodes gave them.
    for (auto& code : codes) data->DCodes[code.Index].push_back(std::move(code));
    if (ArrowNextNow) ArrowNextNow->SetActive(false);

    if (line->Content && *line->Content == "null") {
        // The text "null" empties the box. With Content reset, the line then counts as
        // command-only, both below and in CheckAutoNext.
        line->Content.reset();
        if (TxtSpeakerNow) TxtSpeakerNow->GetNode().SetActive(false);
        if (TxtContentNow) TxtContentNow->SetText("");
    } else if (!ZDialogueSyntax::IsBlank(line->Content)) {
        ClearLast();
        OnDialogueSetLine();
        if (!TxtContentNow) throw engine::NullReferenceError("the line box has no text element");
        DTMPAnimatorNow.emplace(TxtContentNow);
        if (!ZDialogueSyntax::IsBlank(line->Name) && TxtSpeakerNow) {
            TxtSpeakerNow->GetNode().SetActive(true);
            TxtSpeakerNow->SetText(*line->Name);
        }
        TxtContentNow->SetText(*line->Content);
        DTMPAnimatorNow->Reset();
        data->DContentRealLen = TxtContentNow->CharacterCount();
        // The characters get alpha 0 only at the end of the frame, in HideLineChars. Until then
        // the tiny scale keeps the full text from flashing up.
        TxtContentNow->GetNode().SetLocalScale({0.001f, 0.001f, 0.001f});
        engine::Ref<ZUIWinDialogue> self(this);
        auto hide = [](engine::Ref<ZUIWinDialogue> win) -> engine::Task<void> {
            auto endOfFrame = engine::EndOfFrame();
            co_await endOfFrame;
            if (win) win->HideLineChars();
        };
        engine::Spawn(self, hide(self));
    }

    // Runs after the text is set up, since the set-up clears the pending jump and the character
    // count.
    ExecuteCodesNow(0);
    if (DData != data) return;
    if (ZDialogueSyntax::IsBlank(line->Content)) {
        ExecuteCodesLeft();
        CheckAutoNext();
    }
}

// If the line was finished earlier in the frame, the animator is gone: the characters stay visible
// and only the scale is restored.
void ZUIWinDialogue::HideLineChars() {
    if (DTMPAnimatorNow && DData) {
        int count = std::min(DData->DContentRealLen, DTMPAnimatorNow->CharacterCount());
        for (int i = 0; i < count; ++i) DTMPAnimatorNow->SetCharAlpha(i, 0);
    }
    if (TxtContentNow) TxtContentNow->GetNode().SetLocalScale({1, 1, 1});
}

// Works in two stages. While command tweens are playing, a call only completes those and returns;
// a further call, with none left, shows the whole text and runs the remaining commands.
void ZUIWinDialogue::FinishDialogue() {
    auto& tweens = State().DTweens;
    std::erase_if(tweens, [](const engine::Tween& t) { return !t.IsActive() || !t.IsPlaying(); });
    if (!tweens.empty()) {
        if (isCamMoving) {
            isCamMoving = false;
            auto& mgr = ZMgrDialogue::Ins;
            if (mgr && mgr->CamBrain) {
                mgr->CamBrain->ClearActiveBlend();
                mgr->CamBrain->ManualUpdate();
            }
        }
        // Completing a tween runs its action, which may release the hold and add new tweens to the
        // list, so the loop goes over a copy.
        auto copy = tweens;
        for (auto& t : copy) {
            t.Complete();
            t.Kill();
        }
        return;
    }
    if (TxtContentNow) engine::Tweens::Kill(TxtContentNow, false);
    if (DTMPAnimatorNow) {
        if (DTMPAnimatorNow->GetText()) DTMPAnimatorNow->Reset();
        DTMPAnimatorNow.reset();
    }
    auto data = DData;
    // Marks all characters as revealed before the commands run, so OnFrame has nothing left to
    // type even if one of them holds the line.
    data->DContentIndex = data->DContentRealLen;
    ExecuteCodesLeft();
    if (DData != data) return;
    if (ArrowNextNow) ArrowNextNow->SetActive(true);
    if (OnLineOver) OnLineOver();
}

void ZUIWinDialogue::ExecuteCodesNow(std::int32_t tIndex) {
    auto data = DData;
    auto it = data->DCodes.find(tIndex);
    if (it == data->DCodes.end()) return;
    // Commands may show another line meanwhile; then this position is no longer ours to drop.
    auto serial = lineSerial_;
    // Copied because a command can refile or clear DCodes while the loop runs.
    auto list = it->second;
    for (auto& code : list) ExecuteCodeSingle(code);
    if (lineSerial_ == serial && DData == data) data->DCodes.erase(tIndex);
}

void ZUIWinDialogue::ExecuteCodesLeft() {
    auto data = DData;
    auto serial = lineSerial_;
    // The positions are collected first, as commands may change the map; an entry that has
    // vanished by its turn is skipped. Commands after a new hold are queued by ExecuteCodeSingle,
    // so their entries can still be erased.
    std::vector<std::int32_t> positions;
    positions.reserve(data->DCodes.size());
    for (const auto& [position, list] : data->DCodes) positions.push_back(position);
    for (auto position : positions) {
        if (lineSerial_ != serial || DData != data) return;
        auto it = data->DCodes.find(position);
        if (it == data->DCodes.end()) continue;
        auto list = it->second;
        for (auto& code : list) ExecuteCodeSingle(code);
        if (lineSerial_ == serial && DData == data) data->DCodes.erase(position);
    }
}

void ZUIWinDialogue::ExecuteCodesTryWait(const ZConfigDialogueCode& tmpCode) {
    auto& d = State();
    if (tmpCode.IsWait) d.DCodeWaiting = true;
}

void ZUIWinDialogue::ExecuteCodesTryContinue(const ZConfigDialogueCode& tmpCode) {
    State();
    if (!tmpCode.IsWait) return;
    auto data = DData;
    data->DCodeWaiting = false;
    // The queue is emptied before it is run, because a waiting command in it holds the line again.
    // With "delay" then "sound" queued, the delay starts a new hold and the sound goes back into
    // DCodesLater.
    auto later = std::move(data->DCodesLater);
    data->DCodesLater.clear();
    for (auto& code : later) ExecuteCodeSingle(code);
    if (DData != data) return;
    CheckAutoNext();
}

void ZUIWinDialogue::HoldLine(ZConfigDialogueCode& tmpCode) {
    tmpCode.IsWait = true;
    ExecuteCodesTryWait(tmpCode);
}

void ZUIWinDialogue::HoldLine(ZConfigDialogueCode& tmpCode, engine::Tween until, Hold when, std::function<void()> onEnd) {
    auto& d = State();
    // Must precede the copy captured below: ExecuteCodesTryContinue ignores a command without the
    // mark, and the line would stay held.
    if (when == Hold::Always) tmpCode.IsWait = true;
    ExecuteCodesTryWait(tmpCode);
    until.OnComplete(ForThisShowing([this, code = tmpCode, onEnd = std::move(onEnd)] {
        if (onEnd) onEnd();
        ExecuteCodesTryContinue(code);
    }));
    // Kept even when the line is not held, so that finishing the line also completes an unmarked
    // tween.
    d.DTweens.push_back(std::move(until));
}

void ZUIWinDialogue::CheckAutoNext() {
    if (State().DCodeWaiting) {
        // A held line lets time pass: the run of lines has stopped.
        autoSteps_ = 0;
        return;
    }
    auto* line = DData->DLineNow();
    if (line == nullptr || !ZDialogueSyntax::IsBlank(line->Content)) return;
    // 200 automatic advances are let through; the next command-only line in the same run closes
    // the window.
    if (autoSteps_ >= MaxAutoSteps) {
        engine::Log::Error("dialogue " + Where() + " passed " + std::to_string(MaxAutoSteps) +
                           " command-only lines in a row without stopping (a jump loop?); the window closes");
        autoSteps_ = 0;
        OnDialogueOver();
        return;
    }
    // Counted across file loads too, where the run goes on in a later frame.
    ++autoSteps_;
    AutoAdvance automatic(autoAdvancing_);
    Next();
}

void ZUIWinDialogue::OnDeactivated() {
    if (RImgBGNew) RImgBGNew->SetColor({0, 0, 0, 0});
    if (RImgBGOld) RImgBGOld->SetColor({0, 0, 0, 0});
    if (DData) DData->DFileOld.reset();
}

std::function<void()> ZUIWinDialogue::ForThisShowing(std::function<void()> action) {
    engine::Ref<ZUIWinDialogue> self(this);
    // Weak, because the action may belong to a tween kept in DTweens: a shared pointer would make
    // the state own itself.
    std::weak_ptr<ZDataDialogue> showing = DData;
    return [self, showing, action = std::move(action)] {
        auto data = showing.lock();
        if (!self || !data || self->DData != data) return;
        action();
    };
}

}  // namespace moxly
