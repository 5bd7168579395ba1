#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "moxly/data/ZConfigDialogueCode.h"
#include "moxly/data/IZCtrlDialougeCode.h"
#include "moxly/ui/ZUIWinDialogue.h"

namespace game {

// The game's own dialogue commands: every command the dialogue engine does not run itself
// comes here with the window that runs it, and is chosen by its parameters (its name is never
// looked at). Also binds the script function "flagset".
class ZCtrlDialogueCode : public engine::Component, public moxly::IZCtrlDialougeCode {
public:
    // Keyword links of the current line: link id to the block path it jumps to.
    std::map<std::int32_t, std::string> LinkDict;
    // Links parked by "linkhide", given back by "linkshow".
    std::map<std::int32_t, std::string> LinkDictPre;
    // The text element whose links are live; set at run time only.
    engine::Ref<engine::Text> TxtLastLink;

    void ExecuteCodeSingle(moxly::ZUIWinDialogue& winDialogue, moxly::ZConfigDialogueCode& tmpCode) override;

    // Adds a story flag to the save record (the script function "flagset").
    void AddStoryFlag(const std::string& name);

    // Forgets every keyword link. The title's new game and the load flow call it: links left
    // pending when the player left a visit would otherwise keep the next talk from advancing.
    void ResetLinks();

    // The registered handler, absent until it has started; throws when there is none.
    static ZCtrlDialogueCode& Current();

protected:
    void OnStarted() override;

private:
    using Win = moxly::ZUIWinDialogue;
    using Code = moxly::ZConfigDialogueCode;
    using Run = void (ZCtrlDialogueCode::*)(Win&, Code&);
    // One command: the parameters it must have at positions 0, 1, ... ("*" takes any value
    // but must be there), and what it does.
    struct Row {
        std::vector<std::string_view> keys;
        Run run;
    };
    static const std::vector<Row>& Table();

    engine::Tween spineTint_;

    void WinShowMain(Win& win, Code& code);
    void WinShowDMain(Win& win, Code& code);
    void WinInterlude(Win& win, Code& code);
    void WinShowTitle(Win& win, Code& code);
    void WinShowIdentification(Win& win, Code& code);
    void WinShowEnding(Win& win, Code& code);
    void WinHideEnding(Win& win, Code& code);
    void WinHideEndTalk(Win& win, Code& code);
    void MapChange(Win& win, Code& code);
    void ObjShow(Win& win, Code& code);
    void SpineShow(Win& win, Code& code);
    void SpineHide(Win& win, Code& code);
    void SpineEmotion(Win& win, Code& code);
    void Hp(Win& win, Code& code);
    void Chara(Win& win, Code& code);
    void Clue(Win& win, Code& code);
    void Keyword(Win& win, Code& code);
    void Product(Win& win, Code& code);
    void Link(Win& win, Code& code);
    void LinkHide(Win& win, Code& code);
    void LinkShow(Win& win, Code& code);
    void ProductEnsure(Win& win, Code& code);
    void Phone(Win& win, Code& code);
    void Shake(Win& win, Code& code);
    void TipsShow(Win& win, Code& code);
    void TipsHide(Win& win, Code& code);
    void DMainContinue(Win& win, Code& code);
    void RandomVisitor(Win& win, Code& code);
    void EndCG(Win& win, Code& code);

    // Keeps a command's tween in the window's dialogue state until it completes; onComplete
    // runs first.
    // Ends the tint fade of the previous "spine" command, so that a hide finishing late cannot
    // clear the character a later show put up.
    void EndSpineTint();

    static void KeepTween(Win& win, engine::Tween tween, std::function<void()> onComplete = nullptr);
};

}  // namespace game
