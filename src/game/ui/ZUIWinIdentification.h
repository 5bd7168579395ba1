#pragma once

#include "engine/core/Ref.h"
#include "engine/task/Task.h"
#include "moxly/ui/ZUIWin.h"

namespace game {

// The final accusation: one case file per character; the chosen file shrinks away, the window
// closes and half a second later the game goes on to the ending (the right file) or to the
// dialogue of a wrong accusation.
class ZUIWinIdentification : public moxly::ZUIWin {
public:
    static constexpr int RightFile = 1;
    static constexpr double WaitAfterHide = 0.5;

    void Init() override;

protected:
    void OnActivated() override;

private:
    void ChooseFile(int j);
    engine::Task<void> ChooseSequence(int j);

    engine::Ref<engine::Node> list_;
};

}  // namespace game
