/*
 * Follows the pointer over a text's links, paints the link under it and turns a click into a block
 * path to jump to. Each pointer handler first asks LiveText, which answers null while the text is
 * tweening or is not the one the dialogue command handler holds as live. Moves keep linkIndex up
 * to date and a click relies on it, so a click counts only after a move has found a link.
 */
#include "game/TMPLinkHighlight.h"

#include <string>

#include "engine/core/ExecutionOrder.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Camera.h"
#include "game/ZCtrlDialogueCode.h"
#include "game/data/ZEStruct.h"
#include "moxly/data/ZDialogueSyntax.h"
#include "moxly/managers/ZMgrDialogue.h"
#include "moxly/managers/ZMgrEvent.h"

ENGINE_REGISTER_COMPONENT(game::TMPLinkHighlight, engine::ExecutionOrder::Default);

namespace game {

namespace {

// Answers null, not an exception, when the manager or a handler of this type is absent, so pointer
// events are then simply ignored.
ZCtrlDialogueCode* Ctrl() {
    auto& mgr = moxly::ZMgrDialogue::Ins;
    if (!mgr) return nullptr;
    return dynamic_cast<ZCtrlDialogueCode*>(mgr->CtrlDialogueCodeObject().Get());
}

}  // namespace

void TMPLinkHighlight::OnStarted() { pTextMeshPro = GetNode().GetComponent<engine::Text>(); }

engine::Text* TMPLinkHighlight::LiveText() {
    // A clone may be pointed at before its first frame.
    if (!pTextMeshPro) pTextMeshPro = GetNode().GetComponent<engine::Text>();
    if (!pTextMeshPro) return nullptr;
    if (engine::Tweens::IsTweening(pTextMeshPro.Get())) return nullptr;
    auto* ctrl = Ctrl();
    if (!ctrl || ctrl->TxtLastLink != pTextMeshPro) return nullptr;
    return pTextMeshPro.Get();
}

void TMPLinkHighlight::OnPointerMoved(engine::PointerEventData& e) {
    auto* text = LiveText();
    if (!text) return;
    auto camera = engine::Camera::Main();
    int i = text->FindIntersectingLink(e.position, camera.Get());
    // Staying on the same link changes nothing; going from link 0 to link 1 restores 0, paints 1
    // and stores 1.
    if (i == linkIndex) return;
    if (linkIndex >= 0) RestoreLink(linkIndex);
    if (i >= 0) SetLinkToColor(i, [](int, int) { return Highlight; });
    linkIndex = i;
}

void TMPLinkHighlight::OnPointerLeft(engine::PointerEventData&) {
    if (!LiveText()) return;
    if (linkIndex >= 0) RestoreLink(linkIndex);
    linkIndex = -1;
}

void TMPLinkHighlight::OnPointerClicked(engine::PointerEventData&) {
    auto* text = LiveText();
    if (!text || linkIndex < 0) return;
    const auto& links = text->GetTextInfo().linkInfo;
    const auto& link = links.at(static_cast<std::size_t>(linkIndex));
    std::int32_t id = moxly::ZDialogueSyntax::ParseInt32(link.GetLinkID());
    auto* ctrl = Ctrl();
    // Copied, because clearing LinkDict below destroys the string it came from.
    std::string path = ctrl->LinkDict.at(id);
    // The links go off before the event, so links that a handler of the event sets up are not
    // wiped afterwards.
    ctrl->TxtLastLink = nullptr;
    ctrl->LinkDict.clear();
    moxly::ZMgrEvent::Instance().Dispatch(ZEStruct::TalkSel{path});
}

void TMPLinkHighlight::RestoreLink(int index) {
    engine::Color32 own = engine::Color32::From(pTextMeshPro->GetColor());
    SetLinkToColor(index, [own](int, int) { return own; });
}

std::vector<std::array<engine::Color32, 4>> TMPLinkHighlight::SetLinkToColor(int index, const ColorOf& color) {
    std::vector<std::array<engine::Color32, 4>> old;
    auto& info = pTextMeshPro->MutableTextInfo();
    if (index < 0 || index >= static_cast<int>(info.linkInfo.size())) return old;
    const auto& link = info.linkInfo[static_cast<std::size_t>(index)];
    for (int k = 0; k < link.linkTextLength; ++k) {
        int ci = link.linkTextfirstCharacterIndex + k;
        if (ci < 0 || ci >= static_cast<int>(info.characterInfo.size())) continue;
        auto& c = info.characterInfo[static_cast<std::size_t>(ci)];
        old.push_back(c.vertexColors);
        // Characters that are not drawn keep their colours but still have an entry in the returned
        // list.
        if (!c.isVisible) continue;
        for (int v = 0; v < 4; ++v) c.vertexColors[static_cast<std::size_t>(v)] = color(k, v);
    }
    pTextMeshPro->UpdateVertexData();
    return old;
}

}  // namespace game
