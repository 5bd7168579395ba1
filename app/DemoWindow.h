#pragma once

#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "moxly/ui/ZUIWinDialogue.h"

// The demo's one screen: a framework dialogue window, shown first, that types the lines of the
// dialogue file "Dialogues/Demo" into its line box and runs their commands. The next button or
// the held fast key ("DFast") advances.
class DemoWindow : public moxly::ZUIWinDialogue {
public:
    engine::Ref<engine::Node> LineBox;
    engine::Ref<engine::Button> Next;

    void Init() override;

protected:
    void OnDialogueSetLine() override {}
    engine::Ref<engine::Node> NextLineTransform() override { return LineBox; }
};
