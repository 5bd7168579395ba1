#pragma once

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "moxly/ui/ZUIWinDialogue.h"

namespace game {

// The chat of the ending: one bubble per line, placed below those of earlier showings.
class ZUIWinEndTalk : public moxly::ZUIWinDialogue {
public:
    void Init() override;
    void Fields(engine::FieldVisitor& v) override;

protected:
    void OnDialogueSetLine() override;
    engine::Ref<engine::Node> NextLineTransform() override;

private:
    engine::Ref<engine::ObjectTemplate> PrefabBubble;
    engine::Ref<engine::Node> TransContent;
};

}  // namespace game
