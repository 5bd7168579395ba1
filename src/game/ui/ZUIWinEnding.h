#pragma once

#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/task/Task.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/ZEStruct.h"
#include "moxly/ui/ZUIWin.h"

namespace game {

// The ending: a full-screen picture with the caption "-  END.n  -", an opening animation, then
// the dialogue that tells the ending; the title follows one second after it hides. The picture
// comes from the event EndCG.
class ZUIWinEnding : public moxly::ZUIWin {
public:
    void Init() override;
    void Fields(engine::FieldVisitor& v) override;

    // The picture "EndCG/<CGPath>": through a fade to black while the window is shown, at once
    // otherwise.
    void ShowEndCG(const ZEStruct::EndCG& e);

protected:
    void OnActivated() override;
    void OnShowOver() override;
    void OnHideOver() override;

private:
    engine::Task<void> AniStart();
    engine::Task<void> SwapPicture(engine::Ref<engine::Sprite> picture);
    engine::Task<void> TitleAfterwards();

    engine::Ref<engine::Node> RTransTop;
    engine::Ref<engine::Node> RTransBottom;
    engine::Ref<engine::Node> RTransLine;
    engine::Ref<engine::Image> ImgBG;
    engine::Ref<engine::Text> TxtEnd;
    engine::Ref<engine::Node> RTransBubble;
};

}  // namespace game
