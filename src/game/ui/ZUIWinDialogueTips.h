#pragma once

#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "game/data/ZEStruct.h"
#include "moxly/ui/ZUIWinDialogue.h"

namespace game {

// A small dialogue window of tips that explain the game while the story goes on elsewhere.
// Opened and redirected by DTipsShow, closed by DTipsHide; it advances by itself one second of
// game time after each line but the last of its block.
class ZUIWinDialogueTips : public moxly::ZUIWinDialogue {
public:
    static constexpr float AdvanceDelay = 1;

    void Init() override;

protected:
    void OnActivated() override;
    void OnDialogueSetLine() override {}
    engine::Ref<engine::Node> NextLineTransform() override { return box_; }

private:
    void ShowTip(const ZEStruct::DTipsShow& e);
    void HideTip(const ZEStruct::DTipsHide& e);
    void AdvanceTip();

    // A redirect came while the text was still fading in: the next line end advances, even on
    // a last line.
    bool isWaitingForNext = false;
    engine::Ref<engine::Node> box_;
};

}  // namespace game
