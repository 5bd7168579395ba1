#pragma once

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "moxly/ui/ZUIWinDialogue.h"

namespace game {

// The phone chat with which a new game begins: silent, one bubble per line, empty at each
// showing; the command "phone" fades its two message pictures in.
class ZUIWinPhone : public moxly::ZUIWinDialogue {
public:
    engine::Ref<engine::Image> ImgMsg1;
    engine::Ref<engine::Image> ImgMsg2;

    void Init() override;
    void Fields(engine::FieldVisitor& v) override;

protected:
    void OnActivated() override;
    void OnDialogueSetLine() override {}
    engine::Ref<engine::Node> NextLineTransform() override;

private:
    engine::Ref<engine::Node> TransContent;
    engine::Ref<engine::ObjectTemplate> PrefabBubble;
};

}  // namespace game
