#include "moxly/ui/ZUIWin.h"

#include <memory>

#include "engine/core/NullReferenceError.h"
#include "engine/core/TypeRegistry.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "moxly/managers/ZBlockGuard.h"
#include "moxly/managers/ZMgrUI.h"

ENGINE_REGISTER_COMPONENT(moxly::ZUIWin, 1);

namespace moxly {

namespace {

engine::CanvasGroup& GroupOf(const ZUIWin& w) {
    if (!w.CGroup) throw engine::NullReferenceError("window " + w.TypeName() + " has no canvas group (never registered?)");
    return *w.CGroup;
}

}  // namespace

void ZUIWin::Fields(engine::FieldVisitor& v) {
    v.Field("KeepInteractable", KeepInteractable);
    v.Field("IsWidget", IsWidget);
    v.Field("IgnoreTimeScale", IgnoreTimeScale);
    v.Field("ShowDelay", ShowDelay);
}

void ZUIWin::Show() {
    engine::CanvasGroup& group = GroupOf(*this);
    // The bracket travels with the fade's completion; any other way out closes it too.
    auto block = std::make_shared<ZBlockGuard>();
    engine::Tweens::Kill(&group, true);
    group.alpha = 0;
    GetNode().SetActive(true);
    engine::Ref<ZUIWin> self(this);
    engine::TweenAlpha(group, 1, ZMgrUI::Ins->TweenDuration)
        .SetDelay(ShowDelay)
        .SetClock(IgnoreTimeScale ? engine::Clock::Real : engine::Clock::Game)
        .OnComplete([self, block] {
            block->Close();
            self.Get()->OnShowOver();
        });
}

void ZUIWin::Hide() {
    engine::CanvasGroup& group = GroupOf(*this);
    auto block = std::make_shared<ZBlockGuard>();
    engine::Tweens::Kill(&group, true);
    engine::Ref<ZUIWin> self(this);
    engine::TweenAlpha(group, 0, ZMgrUI::Ins->TweenDuration)
        .SetClock(IgnoreTimeScale ? engine::Clock::Real : engine::Clock::Game)
        .OnComplete([self, block] {
            self.Get()->GetNode().SetActive(false);
            block->Close();
            self.Get()->OnHideOver();
        });
}

}  // namespace moxly
