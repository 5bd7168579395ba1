#pragma once

#include <string>

#include "engine/ui/RawImage.h"
#include "game/support/GameFixture.h"

namespace game_test {

// The game's managers and command handler with stand-ins for its windows, a map root and a
// camera, on the test resources (small dialogue files and maps). The start-up chain ends by
// showing the stand-in "First"; tests begin once it stands.
class StandInFixture : public GameFixture {
protected:
    StandInFixture();

    // Opens the dialogue window at "Cmd/<block>" and runs until its first line is shown (the
    // commands at position 0 have run).
    void Run(int block) { RunIn(win, "Cmd/" + std::to_string(block)); }
    void RunIn(const engine::Ref<TestDialogueWin>& w, const std::string& blockPath);
    int Shows(const engine::Ref<StandInWin>& w) const { return w->shows; }

    // What the bench stand-in answers to MakeIsOver.
    bool benchMade = false;

    engine::Ref<TestDialogueWin> win;
    engine::Ref<talking::ZUIWinPhone> phone;
    engine::Ref<StandInWin> first;
    engine::Ref<StandInWin> main;
    engine::Ref<StandInWin> dmain;
    engine::Ref<StandInWin> title;
    engine::Ref<StandInWin> identification;
    engine::Ref<StandInWin> ending;
    engine::Ref<StandInWin> endTalk;
    engine::Ref<StandInWin> magicBook;
    engine::Ref<StandInWin> tarot;
    engine::Ref<engine::RawImage> render;
};

}  // namespace game_test
