#pragma once

#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "moxly/ui/ZUIWinDialogue.h"

namespace game {

// The dialogue window with the big frame and the speaker's head icon, for the story between
// and around the visits. It shows the lines of frame type "big" or blank and hands every
// other line to the main talk screen, at that very line, closing itself.
class ZUIWinDialogueMain : public moxly::ZUIWinDialogue {
public:
    static constexpr const char* LineBoxPath = "DBig/Con";
    static constexpr const char* HeadPath = "DBig/Con/Head";

    void Init() override;

protected:
    void OnActivated() override;
    void OnDialogueSetLine() override {}
    engine::Ref<engine::Node> NextLineTransform() override;
    moxly::ZConfigDialogue* ReCheckLine(moxly::ZConfigDialogue* data) override;

private:
    // Ends a wait of this window's dialogue.
    void Continue();
    // Cross-fades the head icon for the current line.
    void UpdateHead(const moxly::ZConfigDialogue& line);

    engine::Ref<engine::Node> transHead;
    engine::Ref<engine::Node> box_;
};

}  // namespace game
