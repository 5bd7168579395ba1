#include "game/ui/ZUIWinEndTalk.h"

#include "engine/core/ExecutionOrder.h"
#include "engine/core/NullReferenceError.h"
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
    if (!PrefabBubble) throw engine::NullReferenceError("ZUIWinEndTalk: PrefabBubble is not set");
    if (!TransContent) throw engine::NullReferenceError("ZUIWinEndTalk: TransContent is not set");
}

void ZUIWinEndTalk::OnDialogueSetLine() { moxly::ZMgrAudio::Instance().SoundPlay("talk"); }

engine::Ref<engine::Node> ZUIWinEndTalk::NextLineTransform() {
    auto* line = DData ? DData->DLineNow() : nullptr;
    if (!line) return {};
    return ZUIChatBubble::Make(*PrefabBubble, *TransContent, *line, tweenDuration());
}

}  // namespace game
