#pragma once

#include "engine/core/Ref.h"
#include "engine/media/SkeletonGraphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "moxly/ui/ZUIWin.h"

namespace game {

// The records of the characters met so far: a head per row of TbChara, the chosen one's name,
// animated portrait and collected clues. Listing a clue marks it as seen. Opens on the current
// visitor.
class ZUIWinRecord : public moxly::ZUIWin {
public:
    void Init() override;
    void Fields(engine::FieldVisitor& v) override;

protected:
    void OnActivated() override;
    void OnStarted() override;

private:
    void ChooseIndex(int charIndex);

    engine::Ref<engine::ScrollRect> ScrollClue;

    engine::Ref<engine::Node> charas_;
    engine::Ref<engine::Text> name_;
    engine::Ref<engine::SkeletonGraphic> spine_;
};

}  // namespace game
