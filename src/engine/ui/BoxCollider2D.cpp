/*
 * Hit-tests a screen point against a flat rectangle on the node's local XY plane. The main
 * camera's ray is cut with that plane, and the hit is taken into local space and compared with
 * half the size around the offset.
 */
#include "engine/ui/BoxCollider2D.h"

#include <cmath>

#include "engine/core/ExecutionOrder.h"
#include "engine/core/TypeRegistry.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Camera.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(engine::BoxCollider2D, engine::ExecutionOrder::Default);

void BoxCollider2D::Fields(FieldVisitor& v) {
    v.Field("size", size);
    v.Field("offset", offset);
}

bool BoxCollider2D::Raycast(Vec2 screen, float& distance) const {
    auto cam = Camera::Main();
    if (!cam || !IsActiveAndEnabled()) return false;
    const Node& n = GetNode();
    Ray ray = cam->ScreenPointToRay(screen);
    Vec3 origin = n.TransformPoint({0, 0, 0});
    Vec3 normal = n.Rotation() * Vec3{0, 0, -1};
    float denom = ray.direction.x * normal.x + ray.direction.y * normal.y + ray.direction.z * normal.z;
    // A ray almost parallel to the plane has no usable crossing; the sign is not tested, so both
    // faces can be hit.
    if (std::fabs(denom) < 1e-6f) return false;
    Vec3 d = origin - ray.origin;
    float t = (d.x * normal.x + d.y * normal.y + d.z * normal.z) / denom;
    // Written as a negation so that NaN fails too, along with planes behind the ray's origin.
    if (!(t >= 0) || !std::isfinite(t)) return false;
    Vec2 local = n.InverseTransformPoint(ray.GetPoint(t)).XY() - offset;
    // Edges count as hits: size 4 by 2 with offset (1, 0) covers x from -1 to 3 and y from -1 to
    // 1.
    if (std::fabs(local.x) > size.x * 0.5f || std::fabs(local.y) > size.y * 0.5f) return false;
    distance = t;
    return true;
}

}  // namespace engine
