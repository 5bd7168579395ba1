#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/media/RenderTexture.h"
#include "engine/ui/Ray.h"

namespace engine {

// A camera looking along its node's forward axis (+z untransformed), x right and y up on the
// screen. Screen points are pixels with the origin at the bottom left.
class Camera : public Component {
public:
    bool orthographic = true;
    float orthographicSize = 5;  // half the view height in world units
    float fieldOfView = 60;      // vertical, degrees (perspective only)
    float nearClipPlane = 0.3f;
    // Where the camera renders: absent for the screen. A camera with a target texture draws
    // nothing on the screen.
    Ref<RenderTexture> targetTexture;

    void Fields(FieldVisitor& v) override;

    // Renders what the screen would show now (the world through this camera, then the
    // canvases) into targetTexture, once; without a target texture nothing happens.
    void Render();
    // Set by the backend layer: how a camera renders into its texture.
    using RenderHook = void (*)(Camera& camera, RenderTexture& target);
    static void SetRenderHook(RenderHook hook);

    // The first camera that is active and enabled in the current scene; absent when none.
    static Ref<Camera> Main();

    Ray ScreenPointToRay(Vec2 screen) const;
    // x, y in pixels; z is the distance in front of the camera along its forward axis.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // screen.z is the distance in front of the camera.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;

    Vec3 Forward() const;
    Vec3 Right() const;
    Vec3 Up() const;

private:
    // World units per pixel at the given distance in front of the camera.
    float UnitsPerPixel(float distance) const;
};

}  // namespace engine
