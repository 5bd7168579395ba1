/*
 * Maps node-local points to target pixels. Both constructors end in Project, which reduces the map
 * to a screen origin and two screen axes; these give exact results without a camera or with an
 * orthographic one, while a perspective camera makes ToTarget project each point through
 * ThroughCamera.
 */
#include "engine/backend/NodeProjection.h"

#include "engine/core/Node.h"
#include "engine/ui/Camera.h"

namespace engine {

NodeProjection::NodeProjection(const Node& node, const Camera* camera, float targetHeight)
    : camera_(camera), targetHeight_(targetHeight) {
    // Node transforms are affine, so three points give the whole local-to-world map.
    origin_ = node.TransformPoint({0, 0, 0});
    axisX_ = node.TransformPoint({1, 0, 0}) - origin_;
    axisY_ = node.TransformPoint({0, 1, 0}) - origin_;
    Project();
}

NodeProjection::NodeProjection(Vec3 origin, Vec3 axisX, Vec3 axisY, const Camera* camera, float targetHeight)
    : camera_(camera), targetHeight_(targetHeight), origin_(origin), axisX_(axisX), axisY_(axisY) {
    Project();
}

void NodeProjection::Project() {
    affine_ = camera_ == nullptr || camera_->orthographic;
    auto screen = [&](Vec3 w) -> Vec2 {
        if (!camera_) return {w.x, w.y};
        Vec3 s = camera_->WorldToScreenPoint(w);
        return {s.x, s.y};
    };
    Vec2 o = screen(origin_);
    // Subtracting the projected origin leaves a pure direction.
    Vec2 x = screen(origin_ + axisX_) - o;
    Vec2 y = screen(origin_ + axisY_) - o;
    screenOrigin_ = {o.x, targetHeight_ - o.y};
    // Screen y points up and target y down, so directions change sign, while the origin is also
    // measured from the target height.
    screenX_ = {x.x, -x.y};
    screenY_ = {y.x, -y.y};
}

bool NodeProjection::ThroughCamera(Vec2 local, Vec2& out) const {
    Vec3 s = camera_->WorldToScreenPoint(World(local));
    // A point on or before the near plane has no usable projection; out is left untouched.
    if (s.z <= camera_->nearClipPlane) return false;
    out = {s.x, targetHeight_ - s.y};
    return true;
}

}  // namespace engine
