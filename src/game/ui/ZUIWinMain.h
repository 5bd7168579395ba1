#pragma once

#include <string>

#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/data/ZEStruct.h"
#include "moxly/ui/ZUIWinDialogue.h"

namespace game {

// The main talk screen of a visit: the visitor's dialogue as a growing chat log of bubbles
// (their look follows each line's frame type), the visitor panel, the hearts, the keyword
// progress and the product hand-over. It does not advance while keyword links are pending.
class ZUIWinMain : public moxly::ZUIWinDialogue {
public:
    static constexpr const char* TemplateSmall = "DSmall";
    static constexpr const char* TemplateLeft = "DBubbleLeft";
    static constexpr const char* TemplateRight = "DBubbleRight";

    void Init() override;
    void Show() override;
    void Fields(engine::FieldVisitor& v) override;

    // The chat log's content, which receives the bubbles (found by Init).
    const engine::Ref<engine::Node>& Content() const { return content_; }

protected:
    void OnActivated() override;
    void OnDialogueSetLine() override;
    engine::Ref<engine::Node> NextLineTransform() override;

private:
    void RefreshKeywordProgress();
    void RefreshClueAlert();
    void RefreshHPBar(bool isDirect);
    void RefreshHPBarAnimated() { RefreshHPBar(false); }
    void SetKeywordMax(const ZEStruct::TalkKeywordRefresh& e);
    void TalkNext();
    void SelectKeyword(const ZEStruct::TalkSel& e);
    void PresentProduct();
    // Ends the wait of this window's dialogue (such as that of "pensure").
    void ContinueDialogue();
    // May the dialogue advance: no keyword link pends. Links that the live text does not show
    // (a line ran "link" without any "</link>") are dropped with an error, or the screen would
    // wait for ever.
    bool NoLinkPending();

    engine::Ref<engine::Node> RTransTalk;
    engine::Ref<engine::Image> ImgItem;
    engine::Ref<engine::Node> RTransCharaInfo;
    engine::Ref<engine::Node> RTransDecorTop;
    engine::Ref<engine::Node> RTransHpBar;

    engine::Ref<engine::ScrollRect> scroll_;
    engine::Ref<engine::Node> content_;
    engine::Ref<engine::Text> txtProgress_;
    engine::Ref<engine::Text> txtName_;
    engine::Ref<engine::Node> alert_;
    engine::Ref<engine::Node> hearts_;
};

}  // namespace game
