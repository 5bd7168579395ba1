/*
 * Plays a dialogue in one fixed text box and keeps the speaker's head icon in step with the lines.
 * Init finds the nodes and registers for the event that releases a wait. A line passes
 * ReCheckLine, which either accepts it or sends the story to ZUIWinMain, and NextLineTransform
 * starts the icon change for the current line before it returns the box. The icon fades are listed
 * in the DTweens of the dialogue state, and their callbacks hold that state weakly.
 */
#include "game/ui/ZUIWinDialogueMain.h"

#include <memory>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/assets/Sprite.h"
#include "engine/core/ExecutionOrder.h"
#include "engine/core/NullReferenceError.h"
#include "engine/core/TypeRegistry.h"
#include "engine/serial/SceneFile.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "game/ZWinByName.h"
#include "game/data/ZEStruct.h"
#include "game/ui/ZUIHandlers.h"
#include "moxly/ZHelper.h"
#include "moxly/data/ZDialogueSyntax.h"
#include "moxly/managers/ZMgrDialogue.h"
#include "moxly/managers/ZMgrUI.h"

ENGINE_REGISTER_COMPONENT(game::ZUIWinDialogueMain, engine::ExecutionOrder::Windows);

namespace game {

namespace {

float TweenDuration() { return moxly::ZMgrUI::Instance().TweenDuration; }

// Throws for a missing node as well as for a node without an image, so callers may dereference the
// result directly.
engine::Ref<engine::Image> ImageOf(const engine::Ref<engine::Node>& node) {
    auto img = node ? node->GetComponent<engine::Image>() : engine::Ref<engine::Image>();
    if (!img) throw engine::NullReferenceError("ZUIWinDialogueMain: the head icon " + (node ? node->Path() : "") + " has no image");
    return img;
}

}  // namespace

void ZUIWinDialogueMain::Init() {
    ZUIWinDialogue::Init();
    box_ = FindChild(LineBoxPath);
    transHead = FindChild(HeadPath);
    // UpdateHead clones child 0 of the head, so at least one image must be there from the start.
    if (transHead->ChildCount() == 0) throw engine::NullReferenceError("ZUIWinDialogueMain: the head has no template image");
    DFast = [] { return engine::Input::Current().IsPressed("DFast"); };
    ZUIHandlers::On<ZEStruct::DMainContinue>(*this, &ZUIWinDialogueMain::Continue);
    WireButton<ZUIWinDialogueMain>(FindChild<engine::Button>("BtnSettings"),
                                   [](ZUIWinDialogueMain&) { ZWinByName::Show("ZUIWinSettings"); });
}

void ZUIWinDialogueMain::OnActivated() {
    ZUIWinDialogue::OnActivated();
    // With the head inactive, the first icon of a showing fades in alone instead of replacing one
    // left from an earlier showing.
    transHead->SetActive(false);
}

void ZUIWinDialogueMain::Continue() {
    moxly::ZConfigDialogueCode release;
    release.IsWait = true;
    ExecuteCodesTryContinue(release);
}

moxly::ZConfigDialogue* ZUIWinDialogueMain::ReCheckLine(moxly::ZConfigDialogue* data) {
    if (!data || moxly::ZDialogueSyntax::IsBlank(data->FrameType) || *data->FrameType == "big") return data;
    moxly::ZMgrDialogue::Instance().BlockPathToOpen =
        DData->DFile.value_or("") + "/" + std::to_string(DData->DID) + "/" + std::to_string(DData->DIndex);
    ZWinByName::Show("ZUIWinMain");
    return nullptr;
}

engine::Ref<engine::Node> ZUIWinDialogueMain::NextLineTransform() {
    auto* line = DData ? DData->DLineNow() : nullptr;
    if (line) UpdateHead(*line);
    return box_;
}

void ZUIWinDialogueMain::UpdateHead(const moxly::ZConfigDialogue& line) {
    bool hasIcon = !moxly::ZDialogueSyntax::IsBlank(line.Icon);
    auto& head = *transHead;
    auto state = DData;
    if (head.ActiveSelf()) {
        auto old = head.Child(0);
        // Weak, because the state's own tween list will hold this tween: a strong pointer in the
        // callback would keep the state alive through itself.
        std::weak_ptr<moxly::ZDataDialogue> weak = state;
        engine::Ref<engine::Node> headRef(&head);
        auto fade = engine::TweenAlpha(*ImageOf(old), 0, TweenDuration());
        auto* core = fade.Core();
        // With a new icon only the old image goes, since its clone is already fading in beside it.
        // Without one the old image stays as the template for the next icon, and the whole head is
        // switched off.
        fade.OnComplete([weak, core, old, headRef, hasIcon] {
            if (hasIcon) {
                moxly::ZHelper::Destroy(old);
            } else if (headRef) {
                headRef->SetActive(false);
            }
            if (auto d = weak.lock()) std::erase_if(d->DTweens, [core](const engine::Tween& t) { return t.Core() == core; });
        });
        state->DTweens.push_back(fade);
    }
    if (!hasIcon) return;
    // The clone is made before child 0 is destroyed below, so the head has a template at every
    // point.
    auto clone = engine::SceneFile::Instantiate(*head.Child(0), &head);
    auto img = ImageOf(clone);
    // A missing picture leaves the image without a sprite; it still fades in.
    img->SetSprite(engine::Resources::Load<engine::Sprite>("HeadIcons/" + *line.Icon));
    img->SetColor({1, 1, 1, 0});
    state->DTweens.push_back(engine::TweenAlpha(*img, 1, TweenDuration()));
    // While the head was inactive no fade ran to remove the old image, so it is removed here.
    if (!head.ActiveSelf()) moxly::ZHelper::Destroy(head.Child(0));
    head.SetActive(true);
}

}  // namespace game
