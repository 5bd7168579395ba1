/*
 * Shows a dialogue as a chat log, in which ZUIChatBubble supplies the node for each line from
 * PrefabBubble and TransContent. Init must succeed first, because the later methods use the
 * references it checks without testing them again.
 */
#include "game/ui/ZUIWinPhone.h"

#include "engine/core/ExecutionOrder.h"
#include "engine/core/NullReferenceError.h"
#include "engine/core/TypeRegistry.h"
#include "engine/serial/FieldVisitor.h"
#include "game/ui/ZUIChatBubble.h"
#include "moxly/ZHelper.h"

ENGINE_REGISTER_COMPONENT(game::ZUIWinPhone, engine::ExecutionOrder::Windows);

namespace game {

void ZUIWinPhone::Fields(engine::FieldVisitor& v) {
    ZUIWinDialogue::Fields(v);
    v.Field("TransContent", TransContent);
    v.Field("PrefabBubble", PrefabBubble);
    v.Field("ImgMsg1", ImgMsg1);
    v.Field("ImgMsg2", ImgMsg2);
}

void ZUIWinPhone::Init() {
    ZUIWinDialogue::Init();
    ZUIChatBubble::Require("ZUIWinPhone", PrefabBubble, TransContent);
    if (!ImgMsg1 || !ImgMsg2) throw engine::NullReferenceError("ZUIWinPhone: ImgMsg1 and ImgMsg2 must be set");
}

// Resets what an earlier showing left behind: both pictures are hidden until they are called for
// again, and the old bubbles are destroyed.
void ZUIWinPhone::OnActivated() {
    ZUIWinDialogue::OnActivated();
    ImgMsg1->GetNode().SetActive(false);
    ImgMsg2->GetNode().SetActive(false);
    for (const auto& child : TransContent->Children()) moxly::ZHelper::Destroy(child);
}

engine::Ref<engine::Node> ZUIWinPhone::NextLineTransform() {
    return ZUIChatBubble::ForCurrentLine(DData.get(), PrefabBubble, TransContent, tweenDuration());
}

}  // namespace game
