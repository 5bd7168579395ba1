/*
 * Converts a screen point into a 0 to 1 position along one axis of a rectangle, using its root
 * canvas's camera.
 */
#include "engine/ui/TrackAxis.h"

#include <algorithm>

#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

bool TrackPosition(const Node& track, Vec2 screen, int axis, float& out) {
    auto canvas = Canvas::RootOf(track);
    const Camera* cam = canvas ? canvas->EventCamera() : nullptr;
    Vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(track, screen, cam, local)) return false;
    Rect r = track.LocalRect();
    float size = AxisOf(r.Size(), axis);
    // An empty rectangle would divide by zero; out stays untouched.
    if (size <= 0) return false;
    // With minimum -50 and size 200, local 0 gives 0.25.
    out = std::clamp((AxisOf(local, axis) - AxisOf(r.Min(), axis)) / size, 0.0f, 1.0f);
    return true;
}

}  // namespace engine
