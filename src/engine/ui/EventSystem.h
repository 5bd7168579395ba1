#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"
#include "engine/ui/IPointerHandler.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RaycastResult.h"

namespace engine {

// Routes the one pointer (mouse and touch alike) to the UI: raycast in reverse draw order
// against raycast targets, hover enter and exit along the hierarchy, down, up, click (down and
// up on the same handler), drag with a threshold, drop, scroll; and keeps the selected object.
// Input feeds it during the input phase of each frame; tests may call the Pointer* methods.
class EventSystem : public Component {
public:
    // The most recently activated event system that is still active; absent when none.
    static Ref<EventSystem> Current();

    bool sendNavigationEvents = true;
    int pixelDragThreshold = 10;

    void Fields(FieldVisitor& v) override;

    const Ref<Node>& CurrentSelectedGameObject() const { return selected_; }
    void SetSelectedGameObject(Ref<Node> node);

    // Topmost first.
    std::vector<RaycastResult> RaycastAll(Vec2 screen) const;
    bool IsPointerOverGameObject() const { return static_cast<bool>(data_.pointerEnter); }
    const PointerEventData& PointerData() const { return data_; }
    // The existing pointer data of pointer id (0 is the only pointer); nullptr when the pointer
    // has not been seen yet. Never creates one.
    const PointerEventData* GetPointerData(int id) const;

    void PointerMove(Vec2 screen);
    void PointerDown(Vec2 screen, int button = 0);
    // A finger lands: the pointer jumps there, what lies under it gets a movement even when
    // the pointer did not move (a tap comes without any earlier movement), then the press.
    void TouchDown(Vec2 screen);
    void PointerUp(Vec2 screen, int button = 0);
    void PointerScroll(Vec2 delta);
    // The pointer is gone (touch lifted, mouse left the window): everything hovered is left.
    void PointerLost();
    // Hover refresh at the current position (the UI may have moved under a still pointer).
    void Refresh();
    void Submit();

    // Sends one event to every handler of a node; returns whether one took it.
    static bool Execute(Node& node, PointerEvent kind, PointerEventData& data);
    // The first node from node upwards with a handler for kind.
    static Ref<Node> GetEventHandler(Node* node, PointerEvent kind);

protected:
    void OnActivated() override;
    void OnDeactivated() override;

private:
    Ref<Node> RaycastTop(Vec2 screen) const;
    // landed: report the movement even without any change of position.
    void Move(Vec2 screen, bool landed = false);
    void HandleExitAndEnter(Ref<Node> target);
    void ProcessDrag();

    PointerEventData data_;
    bool seen_ = false;
    bool pressed_ = false;
    std::vector<Ref<Node>> hovered_;
    Ref<Node> selected_;
    bool selecting_ = false;
};

}  // namespace engine
