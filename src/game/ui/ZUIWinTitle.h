#pragma once

#include <string>

#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/task/Task.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "moxly/ui/ZUIWin.h"

namespace game {

// The title: a new game, the load screen, the settings, and the intro with its skip. Its
// buttons grow under the pointer. The intro clip calls PlaySound and HideFast by name.
class ZUIWinTitle : public moxly::ZUIWin {
public:
    void Init() override;
    void Fields(engine::FieldVisitor& v) override;
    // What the intro clip calls.
    void Methods(engine::MethodList& m) override;

    // Ends the intro: hides the cover and starts the music, unless input is blocked (the skip
    // calls it again when it is done).
    void HideFast();
    // A sound of the intro, heard only at the normal time scale.
    void PlaySound(const std::string& sname);

protected:
    void OnActivated() override;

private:
    void Enter();
    engine::Task<void> SkipIntro();
    void WireGrowth(engine::Node& btn);

    // When on, a new game opens the big-portrait dialogue at the typed block path.
    engine::Ref<engine::Toggle> TGDebug;
    engine::Ref<engine::InputField> InputBlockPath;

    engine::Ref<engine::Node> btnFast_;
    engine::Ref<engine::Image> imgFast_;
};

}  // namespace game
