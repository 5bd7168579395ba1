#pragma once

#include <string>

#include "engine/assets/Sprite.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/storage/LocalDateTime.h"
#include "engine/task/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/ZDataPersist.h"
#include "moxly/ui/ZUIWin.h"

namespace game {

// The load screen: the one automatic save slot with its time and visit count; clicking it
// continues the saved game in the big-portrait dialogue.
class ZUIWinSave : public moxly::ZUIWin {
public:
    void Init() override;
    void Fields(engine::FieldVisitor& v) override;

    // The slot's time as shown: "yy/MM/dd HH:mm".
    static std::string SlotTime(const engine::LocalDateTime& t);

protected:
    void OnActivated() override;

private:
    engine::Task<void> ContinueFromSlot();
    // False, with the player told why, when the record cannot be continued.
    static bool CanContinue(const ZDataPersist& record, bool reportedAlready);

    engine::Ref<engine::Sprite> SpSaveBG;
    engine::Ref<engine::Sprite> SpSaveMain;
    engine::Ref<engine::Node> TransAuto;

    engine::Ref<engine::Node> bg_;
    engine::Ref<engine::Image> image_;
    engine::Ref<engine::Text> time_;
    engine::Ref<engine::Text> num_;
};

}  // namespace game
