#pragma once

#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"
#include "engine/serial/FieldEnumNames.h"
#include "engine/ui/Camera.h"

namespace engine {

// The root of a UI tree. Its rectangle is laid out against a reference resolution scaled to
// fit the screen: an overlay canvas covers the screen and its world space is screen pixels; a
// camera canvas stands planeDistance in front of its camera and fills that camera's view.
class Canvas : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;  // camera mode only; absent falls back to overlay
    float planeDistance = 100;
    Vec2 referenceResolution{1920, 1080};
    int sortingOrder = 0;  // higher draws later, on top

    void Fields(FieldVisitor& v) override;

    // Screen pixels per canvas unit: the reference resolution scaled to fit the screen.
    float ScaleFactor() const;
    // The camera that sees this canvas: absent for an overlay canvas.
    Camera* EventCamera() const;
    // Places and sizes the canvas node for the current screen; called before pointer routing
    // and after every frame, and by anyone who needs fresh geometry at once.
    void Apply();

    // The outermost canvas at or above the node; absent when the node is not under one.
    static Ref<Canvas> RootOf(const Node& node);

protected:
    void OnActivated() override { Apply(); }
    void OnAfterFrame() override;
};

template <>
struct FieldEnumNames<Canvas::RenderMode> {
    static constexpr std::pair<Canvas::RenderMode, const char*> Values[] = {
        {Canvas::RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
        {Canvas::RenderMode::ScreenSpaceCamera, "ScreenSpaceCamera"},
    };
};

}  // namespace engine
