/*
 * Converts between screen pixels and world space for a node-mounted camera, and renders into a
 * texture through one hook that all cameras share. The conversions measure pixels from the screen
 * centre and scale them by UnitsPerPixel, so picking and projection agree with each other. Screen
 * size is read on each call, so a resize takes effect at once.
 */
#include "engine/ui/Camera.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/ExecutionOrder.h"
#include "engine/core/TypeRegistry.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Screen.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(engine::Camera, engine::ExecutionOrder::Default);

void Camera::Fields(FieldVisitor& v) {
    v.Field("orthographic", orthographic);
    v.Field("orthographicSize", orthographicSize);
    v.Field("fieldOfView", fieldOfView);
    v.Field("nearClipPlane", nearClipPlane);
}

namespace {
float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Camera::RenderHook renderHook = nullptr;
}  // namespace

void Camera::SetRenderHook(RenderHook hook) { renderHook = hook; }

void Camera::Render() {
    if (!targetTexture) return;
    if (!renderHook) {
        Log::Warning("camera '" + GetNode().Name() + "' cannot render: no renderer");
        return;
    }
    targetTexture->Create();
    renderHook(*this, *targetTexture);
}

Ref<Camera> Camera::Main() {
    Scene* scene = Scene::TryCurrent();
    if (!scene) return {};
    // With several active cameras the order of the scene's list decides.
    for (auto& cam : scene->ComponentsOfType<Camera>()) {
        if (cam && cam->IsActiveAndEnabled()) return cam;
    }
    return {};
}

Vec3 Camera::Forward() const { return GetNode().Rotation() * Vec3{0, 0, 1}; }
Vec3 Camera::Right() const { return GetNode().Rotation() * Vec3{1, 0, 0}; }
Vec3 Camera::Up() const { return GetNode().Rotation() * Vec3{0, 1, 0}; }

float Camera::UnitsPerPixel(float distance) const {
    // An orthographic size of 5 on a screen 1080 pixels high gives 10 / 1080, about 0.0093 units
    // per pixel, at any distance. In perspective the half height grows with distance: 60 degrees
    // at distance 10 gives about 5.77.
    float halfHeight = orthographic ? orthographicSize
                                    : std::tan(fieldOfView * 0.5f * 3.14159265358979f / 180.0f) * distance;
    return 2.0f * halfHeight / static_cast<float>(Screen::Height());
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    Vec3 pos = GetNode().Position();
    float dx = screen.x - static_cast<float>(Screen::Width()) * 0.5f;
    float dy = screen.y - static_cast<float>(Screen::Height()) * 0.5f;
    if (orthographic) {
        float k = UnitsPerPixel(0);
        return {pos + Right() * (dx * k) + Up() * (dy * k), Forward()};
    }
    // Forward has length 1, so the pixel offsets are taken at distance 1 and the sum is then
    // brought back to unit length.
    float k = UnitsPerPixel(1);
    Vec3 dir = Forward() + Right() * (dx * k) + Up() * (dy * k);
    return {pos, dir / dir.Length()};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec3 rel = world - GetNode().Position();
    float depth = Dot(rel, Forward());
    float k = UnitsPerPixel(orthographic ? 0 : depth);
    // In perspective a point level with the camera has no scale to divide by, so only its depth is
    // returned. Behind the camera k is negative and x and y come out mirrored, so callers need to
    // look at z.
    if (k == 0) return {0, 0, depth};
    float x = Dot(rel, Right()) / k + static_cast<float>(Screen::Width()) * 0.5f;
    float y = Dot(rel, Up()) / k + static_cast<float>(Screen::Height()) * 0.5f;
    return {x, y, depth};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    float k = UnitsPerPixel(orthographic ? 0 : screen.z);
    float dx = screen.x - static_cast<float>(Screen::Width()) * 0.5f;
    float dy = screen.y - static_cast<float>(Screen::Height()) * 0.5f;
    return GetNode().Position() + Forward() * screen.z + Right() * (dx * k) + Up() * (dy * k);
}

}  // namespace engine
