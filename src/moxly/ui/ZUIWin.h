#pragma once

#include <concepts>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/NullReferenceError.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeName.h"
#include "engine/core/WeakRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTriggerType.h"

namespace moxly {

// Base of every screen. Its object carries a canvas group whose alpha is the fade and whose
// interactable flag is the focus; the window manager shows, hides and orders windows.
// Concrete windows register with execution order 1, after the window registration (order -1),
// so a window active at load is registered before its activation hook runs.
class ZUIWin : public engine::Component {
public:
    // The click sounds of the window habits.
    static constexpr const char* SoundClick = "mouseclick";
    static constexpr const char* SoundCancel = "cancel";
    static constexpr const char* SoundSelect = "mouseselect";
    static constexpr const char* NoSound = "";

    bool KeepInteractable = false;
    bool IsWidget = false;
    // Fetched by the window manager at registration; not stored.
    engine::Ref<engine::CanvasGroup> CGroup;

    // One-time set-up at registration: find children, wire buttons, register handlers.
    virtual void Init() = 0;
    // Fades in under one input-block bracket (closed when the fade completes).
    virtual void Show();
    // Fades out under one input-block bracket, then deactivates the object.
    virtual void Hide();
    // The window manager gave the focus back to this window.
    virtual void OnRestoreFocus() {}

    void Fields(engine::FieldVisitor& v) override;

protected:
    // --- the seams every screen uses in its Init.

    // Wires a click of `button` to an action on this window (a method, or a callable taking
    // the window as W&). `sound` plays first through ZMgrAudio (NoSound: none). The listener
    // holds the window weakly: once the window is gone a click does nothing. An absent button
    // throws NullReferenceError naming the window.
    template <class W>
    void WireButton(const engine::Ref<engine::Button>& button, void (W::*method)(), std::string sound = SoundClick) {
        WireButton<W>(button, [method](W& w) { (w.*method)(); }, std::move(sound));
    }
    template <class W, class F>
        requires std::invocable<F&, W&>
    void WireButton(const engine::Ref<engine::Button>& button, F action, std::string sound = SoundClick) {
        engine::Button& b = Need(button, "button to wire");
        b.onClick.AddListener(Bound<W>(std::move(action), std::move(sound)));
    }
    // The "BtnBack" habit: the click hides this window, with the sound "cancel".
    void WireBackButton(const engine::Ref<engine::Button>& button, std::string sound = SoundCancel);
    // A pointer-enter entry on the node's event trigger (added when it has none) that plays
    // "mouseselect" and then runs the action, when one is given.
    template <class W>
    void WireHover(const engine::Ref<engine::Node>& node, void (W::*method)() = nullptr,
                   std::string sound = SoundSelect) {
        auto action = [method](W& w) {
            if (method) (w.*method)();
        };
        AddTriggerEntry(Need(node, "node to wire"), engine::EventTriggerType::PointerEnter,
                        Bound<W>(std::move(action), std::move(sound)));
    }

    // The child at a literal path ("Text/Content") below this window's node, or below `root`.
    // A missing one throws NullReferenceError naming the window and the path.
    engine::Ref<engine::Node> FindChild(std::string_view path) const { return FindChild(GetNode(), path); }
    engine::Ref<engine::Node> FindChild(const engine::Node& root, std::string_view path) const;
    // The component C on that child (inChildren: on it or below it, hidden ones included);
    // a missing one throws the same way.
    template <class C>
    engine::Ref<C> FindChild(std::string_view path, bool inChildren = false) const {
        return FindChild<C>(GetNode(), path, inChildren);
    }
    template <class C>
    engine::Ref<C> FindChild(const engine::Node& root, std::string_view path, bool inChildren = false) const {
        engine::Ref<engine::Node> node = FindChild(root, path);
        engine::Ref<C> c = inChildren ? node->GetComponentInChildren<C>(true) : node->GetComponent<C>();
        if (!c) MissingComponent(root, path, engine::TypeName::Of<C>());
        return c;
    }

    virtual void OnShowOver() {}
    virtual void OnHideOver() {}

    bool IgnoreTimeScale = false;
    float ShowDelay = 0;

private:
    template <class T>
    T& Need(const engine::Ref<T>& r, const char* what) const {
        if (!r) throw engine::NullReferenceError(TypeName() + ": no " + what);
        return *r;
    }
    // The listener body of the wiring helpers: sound, then the action, on the live window.
    template <class W, class F>
    std::function<void()> Bound(F action, std::string sound) {
        W* self = dynamic_cast<W*>(this);
        if (self == nullptr) throw std::logic_error(TypeName() + " is no " + engine::TypeName::Of<W>());
        return [weak = engine::WeakRef<W>(self), action = std::move(action), sound = std::move(sound)]() mutable {
            engine::Ref<W> w = weak.Lock();
            if (!w) return;
            PlaySound(sound);
            action(*w);
        };
    }
    static void PlaySound(const std::string& sound);
    static void AddTriggerEntry(engine::Node& node, engine::EventTriggerType kind, std::function<void()> fn);
    [[noreturn]] void MissingComponent(const engine::Node& root, std::string_view path, const std::string& type) const;
};

}  // namespace moxly
