/*
 * Fades windows in and out through the alpha of their canvas group and gives subclasses the
 * helpers for wiring buttons, hovers and children. Show and Hide each open an input block, start a
 * tween and leave the rest to its completion callback, so both return before the window has
 * finished changing. They need the canvas group that registration supplies. Lookup failures throw
 * errors naming the window.
 */
#include "moxly/ui/ZUIWin.h"

#include <memory>

#include "engine/core/Guarded.h"
#include "engine/core/NullReferenceError.h"
#include "engine/core/ExecutionOrder.h"
#include "engine/core/TypeRegistry.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/EventTrigger.h"
#include "moxly/ZHelper.h"
#include "moxly/managers/ZBlockGuard.h"
#include "moxly/managers/ZMgrAudio.h"
#include "moxly/managers/ZMgrUI.h"

ENGINE_REGISTER_COMPONENT(moxly::ZUIWin, engine::ExecutionOrder::Windows);

namespace moxly {

namespace {

engine::CanvasGroup& GroupOf(const ZUIWin& w) {
    // CGroup is filled in at registration, so showing or hiding an unregistered window ends here,
    // before input is blocked.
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
    // An earlier fade on this group is ended before alpha and the active state are set, so it
    // cannot work against the new one.
    engine::Tweens::Kill(&group, true);
    // Set before activation, so the window stays invisible through ShowDelay instead of appearing
    // at its old alpha.
    group.alpha = 0;
    GetNode().SetActive(true);
    engine::Ref<ZUIWin> self(this);
    // The block covers the delay as well: with ShowDelay 0.5 and TweenDuration 0.3, input is
    // blocked for about 0.8 seconds on the chosen clock.
    engine::TweenAlpha(group, 1, ZMgrUI::Instance().TweenDuration)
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
    // Starts from the current alpha and takes no delay, unlike Show.
    engine::TweenAlpha(group, 0, ZMgrUI::Instance().TweenDuration)
        .SetClock(IgnoreTimeScale ? engine::Clock::Real : engine::Clock::Game)
        .OnComplete([self, block] {
            // Deactivated while input is still blocked, so the faded window cannot take a click;
            // OnHideOver runs last, with this block closed.
            self.Get()->GetNode().SetActive(false);
            block->Close();
            self.Get()->OnHideOver();
        });
}

void ZUIWin::WireBackButton(const engine::Ref<engine::Button>& button, std::string sound) {
    // Goes through the manager instead of calling Hide directly, so an unregistered window is
    // logged rather than throwing from GroupOf.
    WireButton<ZUIWin>(
        button, [](ZUIWin& w) { ZMgrUI::Instance().WinHide<ZUIWin>(engine::Ref<ZUIWin>(&w)); }, std::move(sound));
}

void ZUIWin::PlaySound(const std::string& sound) {
    if (sound.empty()) return;
    // A sound that cannot play must not cost the click its action.
    engine::RunGuarded("playing the click sound " + sound, [&] { ZMgrAudio::Instance().SoundPlay(sound); });
}

void ZUIWin::AddTriggerEntry(engine::Node& node, engine::EventTriggerType kind, std::function<void()> fn) {
    engine::Ref<engine::EventTrigger> trigger = node.GetComponent<engine::EventTrigger>();
    // One trigger serves all entries of a node; wiring the same node twice keeps both, and both
    // run.
    if (!trigger) trigger = node.AddComponent<engine::EventTrigger>();
    trigger->triggers.push_back(ZHelper::EventEntry(kind, [fn = std::move(fn)](engine::PointerEventData&) { fn(); }));
}

engine::Ref<engine::Node> ZUIWin::FindChild(const engine::Node& root, std::string_view path) const {
    engine::Ref<engine::Node> node = root.Find(path);
    if (!node) {
        throw engine::NullReferenceError(TypeName() + ": no child \"" + std::string(path) + "\" under " + root.Path());
    }
    return node;
}

// Reached when the child exists but lacks the component, so the message differs from that of a
// wrong path.
void ZUIWin::MissingComponent(const engine::Node& root, std::string_view path, const std::string& type) const {
    throw engine::NullReferenceError(TypeName() + ": the child \"" + std::string(path) + "\" under " + root.Path() +
                                     " has no " + type);
}

}  // namespace moxly
