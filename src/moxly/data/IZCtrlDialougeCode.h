#pragma once

#include "moxly/data/ZConfigDialogueCode.h"

namespace moxly {

class ZUIWinDialogue;

// The seam through which the dialogue engine hands the game every command it does not run
// itself. The game's handler decides by the parameters; it may hold the line through the
// window, add tweens to its state and set the pending jump.
class IZCtrlDialougeCode {
public:
    virtual ~IZCtrlDialougeCode() = default;
    virtual void ExecuteCodeSingle(ZUIWinDialogue& winDialogue, ZConfigDialogueCode& tmpCode) = 0;
};

}  // namespace moxly
