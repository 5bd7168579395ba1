/*
 * Shows dialogue lines as chat bubbles, leaving their making to ZUIChatBubble and adding a sound
 * for each line set.
 */
#include "game/ui/ZUIWinEndTalk.h"

#include "engine/core/ExecutionOrder.h"
#include "engine/core/TypeRegistry.h"
#include "engine/serial/FieldVisitor.h"
#include "game/ui/ZUIChatBubble.h"
#include "moxly/managers/ZMgrAudio.h"

ENGINE_REGISTER_COMPONENT(game::ZUIWinEndTalk, engine::ExecutionOrder::Windows);

namespace game {

void ZUIWinEndTalk::Fields(engine::FieldVisitor& v) {
    ZUIWinDialogue::Fields(v);
    v.Field("PrefabBubble", PrefabBubble);
    v.Field("TransContent", TransContent);
}

void ZUIWinEndTalk::Init() {
    ZUIWinDialogue::Init();
    // Checked once at start-up, under this window's name, because NextLineTransform passes both on
    // unchecked.
    ZUIChatBubble::Require("ZUIWinEndTalk", PrefabBubble, TransContent);
}

void ZUIWinEndTalk::OnDialogueSetLine() { moxly::ZMgrAudio::Instance().SoundPlay("talk"); }

engine::Ref<engine::Node> ZUIWinEndTalk::NextLineTransform() {
    // Takes the current state, which may be null here.
    return ZUIChatBubble::ForCurrentLine(DData.get(), PrefabBubble, TransContent, tweenDuration());
}

}  // namespace game
