/*
 * Gathers actions, pointer events and text as they arrive and replays them once per input phase.
 * The injecting calls append to a queue and update the state that can be read at once. Process
 * takes the queue, hands pointer events to the current event system and text to the selected input
 * field, then refreshes the hover and sends a submit.
 */
#include "engine/ui/Input.h"

#include "engine/core/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"

namespace engine {

Input::Input(Scene& scene) : scene_(scene) {
    // The hook captures this, so the destructor has to remove it.
    hook_ = scene_.AddPhaseHook(FramePhase::Input, [this] { Process(); });
}

Input::~Input() { scene_.RemovePhaseHook(hook_); }

Input& Input::Current() { return Scene::Current().Service<Input>(); }

void Input::SetAction(const std::string& name, bool pressed) {
    bool& state = actions_[name];
    // Only a change from up to down counts, so repeated calls while held add nothing. A press and
    // release between two input phases still counts as pressed for the next frame, although
    // IsPressed is false by then.
    if (pressed && !state) pressedSince_.insert(name);
    state = pressed;
}

bool Input::IsPressed(const std::string& name) const {
    auto it = actions_.find(name);
    return it != actions_.end() && it->second;
}

bool Input::WasPressedThisFrame(const std::string& name) const { return pressedThisFrame_.contains(name); }

void Input::PointerMove(Vec2 screen) {
    pointer_ = screen;
    queue_.push_back({Kind::Move, screen, 0, {}});
}

void Input::PointerDown(Vec2 screen, int button) {
    pointer_ = screen;
    pointerPressed_ = true;
    queue_.push_back({Kind::Down, screen, button, {}});
}

void Input::TouchDown(Vec2 screen) {
    pointer_ = screen;
    pointerPressed_ = true;
    queue_.push_back({Kind::Touch, screen, 0, {}});
}

void Input::PointerUp(Vec2 screen, int button) {
    pointer_ = screen;
    pointerPressed_ = false;
    queue_.push_back({Kind::Up, screen, button, {}});
}

void Input::PointerScroll(Vec2 delta) { queue_.push_back({Kind::Scroll, delta, 0, {}}); }

void Input::PointerLost() {
    pointerPressed_ = false;
    queue_.push_back({Kind::Lost, {}, 0, {}});
}

void Input::Click(Vec2 screen) {
    PointerDown(screen);
    PointerUp(screen);
}

void Input::Tap(Vec2 screen) {
    TouchDown(screen);
    PointerUp(screen);
    PointerLost();
}

bool Input::IsTypingText() const {
    Ref<EventSystem> es = EventSystem::Current();
    if (!es) return false;
    const auto& sel = es->CurrentSelectedGameObject();
    auto field = sel ? sel->GetComponent<InputField>() : Ref<InputField>();
    return field && field->IsFocused();
}

void Input::TypeText(const std::string& utf8) { queue_.push_back({Kind::Text, {}, 0, utf8}); }
void Input::Backspace() { queue_.push_back({Kind::Backspace, {}, 0, {}}); }
void Input::SubmitText() { queue_.push_back({Kind::SubmitText, {}, 0, {}}); }

void Input::Process() {
    // The gathered presses become this frame's set; the clear then drops the older set that the
    // swap brought back.
    pressedThisFrame_.swap(pressedSince_);
    pressedSince_.clear();
    std::vector<Event> events;
    // The queue is emptied before any handler runs, so events queued by a handler wait for the
    // next call and do not disturb the loop.
    events.swap(queue_);
    Ref<EventSystem> es = EventSystem::Current();
    if (!es) return;
    for (auto& e : events) {
        if (!es) break;  // a handler may have removed it
        switch (e.kind) {
            case Kind::Move: es->PointerMove(e.v); break;
            case Kind::Down: es->PointerDown(e.v, e.button); break;
            case Kind::Touch: es->TouchDown(e.v); break;
            case Kind::Up: es->PointerUp(e.v, e.button); break;
            case Kind::Scroll: es->PointerScroll(e.v); break;
            case Kind::Lost: es->PointerLost(); break;
            default: {
                // Looked up for each event, since a click earlier in the same queue may just have
                // selected the field.
                auto sel = es->CurrentSelectedGameObject();
                auto field = sel ? sel->GetComponent<InputField>() : Ref<InputField>();
                if (!field) break;
                if (e.kind == Kind::Text) field->ProcessTextInput(e.text);
                else if (e.kind == Kind::Backspace) field->Backspace();
                else field->Submit();
            }
        }
    }
    if (es) es->Refresh();
    if (es && WasPressedThisFrame(kSubmit)) es->Submit();
}

}  // namespace engine
