#pragma once

#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"

namespace engine {

class Camera;
class Node;

// Where points of a node's rectangle land in the render target (pixels, y down): through the
// node's world transform, then the camera of its canvas (none: world space is screen pixels).
// A node turned about its vertical axis comes out squashed horizontally, as an orthographic
// view of it should.
class NodeProjection {
public:
    NodeProjection(const Node& node, const Camera* camera, float targetHeight);
    // From where the node's local origin and unit axes are in the world.
    NodeProjection(Vec3 origin, Vec3 axisX, Vec3 axisY, const Camera* camera, float targetHeight);

    // False when part of the node is behind a perspective camera.
    bool ToTarget(Vec2 local, Vec2& out) const {
        if (!affine_) return ThroughCamera(local, out);
        out = screenOrigin_ + screenX_ * local.x + screenY_ * local.y;
        return true;
    }
    // Target pixels per local unit along the node's vertical axis (the size text appears at).
    float VerticalScale() const { return screenY_.Length(); }

private:
    void Project();
    bool ThroughCamera(Vec2 local, Vec2& out) const;
    Vec3 World(Vec2 local) const { return origin_ + axisX_ * local.x + axisY_ * local.y; }

    const Camera* camera_;
    float targetHeight_;
    Vec3 origin_, axisX_, axisY_;
    bool affine_ = true;
    Vec2 screenOrigin_, screenX_, screenY_;
};

}  // namespace engine
