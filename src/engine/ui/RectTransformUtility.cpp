/*
 * Converts between rectangles in the world and points on the screen. A hit test runs as a chain:
 * the pointer becomes a ray, the ray is cut with the rectangle's plane, the world point is taken
 * into local space and compared with the local rectangle. A failure at any link ends the chain
 * with false. No state is kept between calls.
 */
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Canvas.h"

namespace engine {

namespace {
float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Without a camera, rays start this far back on z, so rectangles in front of -100000 are hit at a
// positive distance.
constexpr float kFar = 100000.0f;
}  // namespace

std::array<Vec3, 4> RectTransformUtility::WorldCorners(const Node& rect) {
    Rect r = rect.LocalRect();
    return {rect.TransformPoint({r.x, r.y, 0}), rect.TransformPoint({r.x, r.y + r.height, 0}),
            rect.TransformPoint({r.x + r.width, r.y + r.height, 0}), rect.TransformPoint({r.x + r.width, r.y, 0})};
}

Rect RectTransformUtility::WorldRect(const Node& rect) {
    auto c = WorldCorners(rect);
    // Every corner is compared because rotation or negative scale can make any of them the extreme
    // one.
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (auto& p : c) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

Ray RectTransformUtility::ScreenPointToRay(const Camera* cam, Vec2 screen) {
    if (cam) return cam->ScreenPointToRay(screen);
    return {{screen.x, screen.y, -kFar}, {0, 0, 1}};
}

Vec2 RectTransformUtility::WorldToScreenPoint(const Camera* cam, Vec3 world) {
    if (cam) return cam->WorldToScreenPoint(world).XY();
    return world.XY();
}

const Camera* RectTransformUtility::EffectiveCamera(const Node& rect, const Camera* cam) {
    auto canvas = Canvas::RootOf(rect);
    if (canvas && canvas->renderMode == Canvas::RenderMode::ScreenSpaceOverlay) return nullptr;
    return cam;
}

Vec2 RectTransformUtility::ScreenCenterOf(const Node& rect) {
    auto canvas = Canvas::RootOf(rect);
    const Camera* cam = canvas ? canvas->EventCamera() : nullptr;
    return WorldToScreenPoint(cam, rect.TransformPoint({rect.LocalRect().Center(), 0}));
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const Node& rect, Vec2 screen, const Camera* cam,
                                                              Vec3& world) {
    Ray ray = ScreenPointToRay(EffectiveCamera(rect, cam), screen);
    Vec3 origin = rect.TransformPoint({0, 0, 0});
    // The sign of the normal does not matter: it flips both the numerator and the denominator of
    // t, so a rectangle seen from behind is hit too.
    Vec3 normal = rect.Rotation() * Vec3{0, 0, -1};
    float denom = Dot(ray.direction, normal);
    // A ray almost parallel to the plane would make the division below blow up.
    if (std::fabs(denom) < 1e-6f) return false;
    float t = Dot(origin - ray.origin, normal) / denom;
    if (t < 0 || !std::isfinite(t)) return false;
    world = ray.GetPoint(t);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const Node& rect, Vec2 screen, const Camera* cam,
                                                              Vec2& local) {
    Vec3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screen, cam, world)) return false;
    // The hit lies on the rectangle's plane, so its local z is about 0 and can be dropped.
    local = rect.InverseTransformPoint(world).XY();
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const Node& rect, Vec2 screen, const Camera* cam) {
    Vec2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screen, cam, local)) return false;
    return rect.LocalRect().Contains(local);
}

}  // namespace engine
