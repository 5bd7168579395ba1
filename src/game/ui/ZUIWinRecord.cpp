/*
 * Shows a record of the characters met so far, with a name, an animated portrait and the collected
 * clues for the chosen one. Head j under Charas stands for row j of TbChara throughout. OnStarted
 * wires the heads once, OnActivated reveals those already met and selects the current visitor, and
 * both a click and that selection go through ChooseIndex. Showing a clue there also takes it off
 * the saved list of new ones, so choosing a character changes persistent data.
 */
#include "game/ui/ZUIWinRecord.h"

#include <algorithm>
#include <stdexcept>

#include "engine/assets/Resources.h"
#include "engine/assets/Sprite.h"
#include "engine/core/ExecutionOrder.h"
#include "engine/core/Log.h"
#include "engine/core/NullReferenceError.h"
#include "engine/core/TypeRegistry.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/SceneFile.h"
#include "engine/ui/Image.h"
#include "game/ZMgrGame.h"
#include "game/ZWinByName.h"
#include "game/data/ZEStruct.h"
#include "game/data/ZMgrData.h"
#include "moxly/managers/ZMgrEvent.h"

ENGINE_REGISTER_COMPONENT(game::ZUIWinRecord, engine::ExecutionOrder::Windows);

namespace game {

namespace {

bool Met(const cfg::Chara& row) {
    const auto& met = ZMgrData::Instance().Persist->CharaList;
    return std::find(met.begin(), met.end(), row.ID) != met.end();
}

}  // namespace

void ZUIWinRecord::Fields(engine::FieldVisitor& v) {
    ZUIWin::Fields(v);
    v.Field("ScrollClue", ScrollClue);
}

void ZUIWinRecord::Init() {
    charas_ = FindChild("Charas");
    name_ = FindChild<engine::Text>("Name", true);
    spine_ = FindChild<engine::SkeletonGraphic>("Spine");
    // The first child of the content is the template that ChooseIndex clones for further clue
    // rows, so at least one must exist.
    if (!ScrollClue || !ScrollClue->content || ScrollClue->content->ChildCount() == 0) {
        throw engine::NullReferenceError("ZUIWinRecord: ScrollClue needs a content with a row template");
    }
    WireBackButton(FindChild<engine::Button>("BtnBack"));
    WireButton<ZUIWinRecord>(FindChild<engine::Button>("BtnSettings"),
                             [](ZUIWinRecord&) { ZWinByName::Show("ZUIWinSettings"); });
}

void ZUIWinRecord::OnStarted() {
    const auto& rows = ZMgrData::Instance().Config->TbChara.DataList();
    for (int j = 0; j < charas_->ChildCount(); ++j) {
        auto head = charas_->Child(j);
        WireButton<ZUIWinRecord>(FindChild<engine::Button>(*head, "Mask"), [j](ZUIWinRecord& w) { w.ChooseIndex(j); });
        // A head without a table row keeps its button but gets no picture; ChooseIndex ignores its
        // index.
        if (static_cast<std::size_t>(j) >= rows.size()) continue;
        auto img = FindChild<engine::Image>(*head, "Mask/Image");
        img->SetSprite(engine::Resources::Load<engine::Sprite>("HeadIcons/" + rows[static_cast<std::size_t>(j)]->Icon));
        img->SetNativeSize();
    }
}

void ZUIWinRecord::OnActivated() {
    const auto& rows = ZMgrData::Instance().Config->TbChara.DataList();
    for (int j = 0; j < charas_->ChildCount(); ++j) {
        // Worked out at each activation, since characters may have been met since the last one.
        bool met = static_cast<std::size_t>(j) < rows.size() && Met(*rows[static_cast<std::size_t>(j)]);
        FindChild(*charas_->Child(j), "Mask/Image")->SetActive(met);
    }
    // Before any visit, or for a visitor the table lacks, nobody is chosen.
    const auto& now = ZMgrData::Instance().Temp.CharaNow;
    if (!now) return;
    auto it = std::find_if(rows.begin(), rows.end(), [&](const cfg::Chara* r) { return r->ID == *now; });
    if (it == rows.end()) {
        engine::Log::Warning("ZUIWinRecord: the visitor " + *now + " has no row in TbChara");
        return;
    }
    ChooseIndex(static_cast<int>(it - rows.begin()));
}

void ZUIWinRecord::ChooseIndex(int charIndex) {
    const auto& rows = ZMgrData::Instance().Config->TbChara.DataList();
    if (charIndex < 0 || static_cast<std::size_t>(charIndex) >= rows.size()) return;
    const cfg::Chara& row = *rows[static_cast<std::size_t>(charIndex)];
    // A character not yet met cannot be chosen, and the previous choice stays on screen.
    if (!Met(row)) return;
    for (int j = 0; j < charas_->ChildCount(); ++j) FindChild(*charas_->Child(j), "Light")->SetActive(j == charIndex);
    name_->SetText("- " + row.Name + " -");

    engine::Ref<engine::SkeletonData> skeleton;
    try {
        skeleton = ZMgrGame::Instance().Spines[row.Spine];
    } catch (const std::out_of_range&) {
        // The name and the clues still show; the portrait keeps what it showed.
        engine::Log::Warning("ZUIWinRecord: no skeleton " + row.Spine + " for " + row.ID);
    }
    if (skeleton) {
        spine_->SetSkeletonDataAsset(skeleton);
        spine_->Initialize(true);
        // Two looping animations on separate tracks, so that breathing and blinking run at the
        // same time.
        spine_->GetAnimationState().SetAnimation(0, "Breath", true);
        spine_->GetAnimationState().SetAnimation(1, "eyesblink", true);
    }

    auto& persist = *ZMgrData::Instance().Persist;
    const auto& clues = ZMgrData::Instance().Config->TbClue;
    auto& content = *ScrollClue->content;
    int k = 0;
    for (const auto& c : persist.ClueSet) {
        const cfg::Clue* clue = clues.GetOrDefault(c);
        // Content may change under an old save: a clue it no longer has is left out.
        if (!clue) {
            engine::Log::Warning("ZUIWinRecord: the collected clue " + c + " is not in TbClue");
            continue;
        }
        if (clue->Character != row.ID) continue;
        // Rows are reused and cloned only when they run out. With one row and three matching
        // clues, the first clue takes child 0 and the other two each add a clone of it.
        if (content.ChildCount() < k + 1) engine::SceneFile::Instantiate(*content.Child(0), &content);
        auto rowNode = content.Child(k);
        auto text = rowNode->GetComponentInChildren<engine::Text>(true);
        if (!text) throw engine::NullReferenceError("ZUIWinRecord: the clue row has no text");
        text->SetText(clue->Description);
        // Needed because a reused row, or a clone of a hidden template, may be inactive.
        rowNode->SetActive(true);
        // The clue now counts as seen. The loop walks ClueSet, so removing from ClueSetNew does
        // not disturb it.
        persist.ClueSetNew.Remove(c);
        ++k;
    }
    // Hides the rows left over from a character with more clues: after three clues, a character
    // with one leaves k at 1, and rows 1 and 2 are hidden.
    for (int i = k; i < content.ChildCount(); ++i) content.Child(i)->SetActive(false);
    ScrollClue->SetVerticalNormalizedPosition(0);
    // Sent after the loop, when ClueSetNew no longer holds the clues just shown, so handlers that
    // read it see the final state.
    moxly::ZMgrEvent::Instance().Dispatch(ZEStruct::MainClueRefresh{});
}

}  // namespace game
