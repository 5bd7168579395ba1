/*
 * Fits a root canvas to the screen or to its camera's view, and starts the scene's UI refresh late
 * in the frame. Apply derives the canvas size from the scale factor, then sets the node's scale so
 * that this size covers the screen again. Nested canvases are left to their parents' layout, but
 * still ask for the refresh.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/ExecutionOrder.h"
#include "engine/core/TypeRegistry.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/Screen.h"

namespace engine {

// Late, so that its UI refresh follows every other component's late-frame step.
ENGINE_REGISTER_COMPONENT(engine::Canvas, engine::ExecutionOrder::Canvas);

void Canvas::Fields(FieldVisitor& v) {
    v.Field("renderMode", renderMode);
    v.Field("worldCamera", worldCamera);
    v.Field("planeDistance", planeDistance);
    v.Field("referenceResolution", referenceResolution);
    v.Field("sortingOrder", sortingOrder);
}

float Canvas::ScaleFactor() const {
    // The smaller ratio wins, so the whole reference area fits. A 1280x1080 screen against
    // 1920x1080 gives 0.667 and 1, so the scale is 0.667 and the canvas measures 1920x1620 units.
    // An axis without a positive reference counts as 1.
    float w = referenceResolution.x > 0 ? static_cast<float>(Screen::Width()) / referenceResolution.x : 1;
    float h = referenceResolution.y > 0 ? static_cast<float>(Screen::Height()) / referenceResolution.y : 1;
    float s = std::min(w, h);
    return s > 0 ? s : 1;
}

Camera* Canvas::EventCamera() const {
    if (renderMode == RenderMode::ScreenSpaceOverlay || !worldCamera) return nullptr;
    return worldCamera.Get();
}

void Canvas::Apply() {
    Node& n = GetNode();
    // A canvas inside another is laid out by its parent like any rectangle.
    if (n.Parent() && RootOf(n).Get() != this) return;
    float s = ScaleFactor();
    Vec2 screen{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    Vec2 size = screen / s;
    // A root canvas may still hang under a plain node. What its anchors already span of that
    // node's rectangle is taken off, since the size delta is added to it.
    Vec2 parentSize = n.Parent() ? n.Parent()->RectSize() : Vec2{};
    n.SetSizeDelta(size - (n.AnchorMax() - n.AnchorMin()).Scale(parentSize));
    n.SetPivot({0.5f, 0.5f});
    if (Camera* cam = EventCamera()) {
        // One canvas unit covers s pixels of the camera's view at the plane.
        Vec3 at = cam->ScreenToWorldPoint({screen.x * 0.5f, screen.y * 0.5f, planeDistance});
        // One pixel to the right of the centre, so the distance between the two points is the
        // world size of a pixel at the plane.
        Vec3 edge = cam->ScreenToWorldPoint({screen.x * 0.5f + 1, screen.y * 0.5f, planeDistance});
        float unit = (edge - at).Length() * s;
        n.SetRotation(cam->GetNode().Rotation());
        n.SetLocalScale({unit, unit, unit});
        n.SetPosition(at);
    } else {
        n.SetRotation(Quat::Identity());
        n.SetLocalScale({s, s, 1});
        n.SetPosition({screen.x * 0.5f, screen.y * 0.5f, 0});
    }
}

Ref<Canvas> Canvas::RootOf(const Node& node) {
    Ref<Canvas> found;
    // The walk goes on to the top and overwrites earlier finds, which leaves the outermost canvas.
    for (const Node* p = &node; p; p = p->Parent()) {
        if (auto c = p->GetComponent<Canvas>()) found = c;
    }
    return found;
}

}  // namespace engine

namespace engine {

void Canvas::OnAfterFrame() {
    // Sized before the refresh, so that a layout started from here works in this canvas's current
    // rectangle.
    Apply();
    Scene& scene = GetNode().GetScene();
    CanvasUpdateRegistry::Of(scene).PerformUpdateOnce(scene.FrameCount());
}

}  // namespace engine
