#pragma once

#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "moxly/ui/ZUIWinDialogue.h"

// The demo's one screen: a framework dialogue window, shown first, that types the lines of the
// dialogue file "Dialogues/Demo" into its line box "Dialogue" and runs their commands; its
// button "Dialogue/Next" or the held fast key ("DFast") advances. "Button" counts clicks into
// "Status"; "OpenMessage" opens the message box.
class DemoWindow : public moxly::ZUIWinDialogue {
public:
    void Init() override;

protected:
    void OnDialogueSetLine() override {}
    engine::Ref<engine::Node> NextLineTransform() override { return LineBox; }

private:
    void OnClickMe();
    void OnOpenMessage();

    engine::Ref<engine::Node> LineBox;
    engine::Ref<engine::Text> Status;
    int clicks_ = 0;
};
