#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextCharAnimator.h"
#include "moxly/data/ZConfigDialogue.h"
#include "moxly/data/ZConfigDialogueCode.h"
#include "moxly/data/ZDataDialogue.h"
#include "moxly/ui/ZUIWin.h"

namespace moxly {

// Base of every window that plays a dialogue block: it types each line out in the line box
// that the subclass supplies, runs the line's commands at their character positions, holds
// the line while a waiting command runs, finishes and advances on demand, follows jumps and
// closes when the block has no further line.
class ZUIWinDialogue : public ZUIWin {
public:
    // Seconds of game time between two revealed characters.
    static constexpr float DTextFadeTimeGap = 0.05f;
    // Float rounding of summed frame times: a clock this close to the gap counts as equal.
    static constexpr float RevealTolerance = 1e-6f;
    // Command-only lines passed through in a row without a stop before the window gives up:
    // a jump loop among them would otherwise never end.
    static constexpr int MaxAutoSteps = 200;

    // The running dialogue, made anew at each activation.
    std::shared_ptr<ZDataDialogue> DData;

    void Init() override;
    void Hide() override;
    void Fields(engine::FieldVisitor& v) override;

    // Holds the line when the command waits.
    void ExecuteCodesTryWait(const ZConfigDialogueCode& tmpCode);
    // A waiting command releases the hold and runs the commands queued behind it.
    void ExecuteCodesTryContinue(const ZConfigDialogueCode& tmpCode);

    // When a command holds the line on a tween.
    enum class Hold {
        Always,    // the command waits whatever its mark ("delay", "cam")
        IfMarked,  // only with the wait mark ("bg")
    };
    // Holds the line while `until` runs: the typing stops and the commands that come due queue.
    // When it ends, `onEnd` runs and the hold is released, unless another showing of this
    // window began meanwhile. The tween is kept in the dialogue state, so finishing the line
    // completes it at once. `until`'s own completion action is replaced: pass it as onEnd.
    void HoldLine(ZConfigDialogueCode& tmpCode, engine::Tween until, Hold when = Hold::Always,
                  std::function<void()> onEnd = {});
    // Holds the line until someone calls ExecuteCodesTryContinue with a waiting command.
    void HoldLine(ZConfigDialogueCode& tmpCode);

protected:
    void OnShowOver() override;
    void OnActivated() override;
    // The block has no further line: hides the window.
    virtual void OnDialogueOver();
    // Runs before a text line is typed.
    virtual void OnDialogueSetLine() = 0;
    // The node of the current line box ("Text" with "Content", "ArrowNext", "Speaker"); may
    // be absent.
    virtual engine::Ref<engine::Node> NextLineTransform() = 0;
    // The line to show, or null to end the dialogue.
    virtual ZConfigDialogue* ReCheckLine(ZConfigDialogue* data) { return data; }

    // Finishes the current line when it is unfinished, otherwise advances.
    void Next();
    // Clears the line box for a new text line.
    void ClearLast();
    // 0 while the fast key is held, otherwise the common fade time.
    float tweenDuration() const;

    engine::Ref<engine::Text> TxtContentNow;
    // Set in the editor (or by a subclass); the next button is optional.
    engine::Ref<engine::Button> BtnNext;
    engine::Ref<engine::RawImage> RImgBGOld;
    engine::Ref<engine::RawImage> RImgBGNew;

    std::function<bool()> DFast;
    std::function<bool()> DNextJustPressed;
    std::function<bool()> DNextAvailable;
    std::function<void()> OnLineOver;

private:
    void OnFrame() final;
    void OnDeactivated() final;

    void ReAssignTxt();
    void ShowLine();
    void HideLineChars();
    // Fades character `index` of the current text in; an empty handle for a character that is
    // not drawn.
    engine::Tween FadeCharacterIn(int index);
    void FinishDialogue();
    void ExecuteCodesNow(std::int32_t tIndex);
    void ExecuteCodesLeft();
    void CheckAutoNext();
    bool LineUnfinished() const;
    // Moves to the line the pending jump names, or to the next one.
    void ChooseNextLine();
    void RevealOne();
    // Where the window stands, for messages: "Start/10001 line 3".
    std::string Where() const;
    // DData, or a clear error before the first activation.
    ZDataDialogue& State() const;

    // The framework's own commands (ZUIWinDialogueCode.cpp).
    void ExecuteCodeSingle(ZConfigDialogueCode tmpCode);
    void RunCode(ZConfigDialogueCode& tmpCode);
    void CodeBg(ZConfigDialogueCode& tmpCode);
    void CodeDelay(ZConfigDialogueCode& tmpCode);
    void CodeJump(const ZConfigDialogueCode& tmpCode);
    void CodeCam(ZConfigDialogueCode& tmpCode);
    // A completion action of a command tween, doing nothing once another showing began.
    std::function<void()> ForThisShowing(std::function<void()> action);

    engine::Ref<engine::Text> TxtSpeakerNow;
    engine::Ref<engine::Node> ArrowNextNow;
    // The per-character colour control of the current text line, from its set-up until it is
    // finished.
    std::optional<engine::TextCharAnimator> DTMPAnimatorNow;
    float DTextFadeTime = 0;
    bool isCamMoving = false;

    // The state whose file load is still running; Next waits for it.
    std::shared_ptr<ZDataDialogue> loading_;
    // Automatic advances since the last one that was asked for or the last hold.
    int autoSteps_ = 0;
    bool autoAdvancing_ = false;
    // Grows each time a line's commands are filed, so a command run can tell that another line
    // was shown meanwhile.
    std::uint64_t lineSerial_ = 0;
};

}  // namespace moxly
