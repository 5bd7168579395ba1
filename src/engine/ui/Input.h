#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/SceneService.h"
#include "engine/core/Vec2.h"

namespace engine {

class Scene;

// Named input actions and the one pointer. The backend (or a test, or automation) sets actions
// and injects pointer events; they are queued and handed to the current event system at the
// input phase of the next frame, in order. Pointer positions are screen pixels, y up.
class Input : public SceneService {
public:
    explicit Input(Scene& scene);
    ~Input() override;

    // The current scene's input.
    static Input& Current();

    // --- actions
    void SetAction(const std::string& name, bool pressed);
    bool IsPressed(const std::string& name) const;
    // Pressed since the input phase of the previous frame (valid for the whole frame).
    bool WasPressedThisFrame(const std::string& name) const;

    // --- pointer
    Vec2 PointerPosition() const { return pointer_; }
    bool IsPointerPressed() const { return pointerPressed_; }
    void PointerMove(Vec2 screen);
    void PointerDown(Vec2 screen, int button = 0);
    void PointerUp(Vec2 screen, int button = 0);
    void PointerScroll(Vec2 delta);
    void PointerLost();
    // A finger lands (reported as a movement to what lies under it, then a press).
    void TouchDown(Vec2 screen);
    // Press and release at one point.
    void Click(Vec2 screen);
    // A finger lands, lifts at one point and hovers nothing any more.
    void Tap(Vec2 screen);

    // --- text for the selected input field
    // True while the selected object is an input field that takes typed text: keys typed then
    // are text, and the backend does not turn them into actions.
    bool IsTypingText() const;
    void TypeText(const std::string& utf8);
    void Backspace();
    void SubmitText();

    // Routes everything queued now (the input phase calls it; tests may too).
    void Process();

    // Action names the event system reads for navigation.
    static constexpr const char* kSubmit = "Submit";

private:
    enum class Kind { Move, Down, Touch, Up, Scroll, Lost, Text, Backspace, SubmitText };
    struct Event {
        Kind kind;
        Vec2 v;
        int button;
        std::string text;
    };

    Scene& scene_;
    int hook_ = 0;
    std::unordered_map<std::string, bool> actions_;
    std::unordered_set<std::string> pressedSince_;
    std::unordered_set<std::string> pressedThisFrame_;
    std::vector<Event> queue_;
    Vec2 pointer_{};
    bool pointerPressed_ = false;
};

}  // namespace engine
