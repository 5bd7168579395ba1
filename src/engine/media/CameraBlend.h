#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Vec3.h"
#include "engine/media/VirtualCamera.h"

namespace engine {

// A CameraBrain's move from where it was to a newly chosen virtual camera, over Duration
// seconds, eased in and out.
struct CameraBlend {
    Ref<VirtualCamera> From;  // absent when the blend began from the middle of another one
    Ref<VirtualCamera> To;
    Vec3 FromPosition{};      // where the brain was when the blend began
    float Duration = 0;
    float TimeInBlend = 0;

    bool IsComplete() const { return TimeInBlend >= Duration; }
    // 0 at the start, 1 at the end.
    float Weight() const {
        if (Duration <= 0) return 1;
        float t = TimeInBlend / Duration;
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return t * t * (3 - 2 * t);
    }
    // From's live position while it still exists, otherwise where the blend began; towards To.
    Vec3 Position() const {
        Vec3 start = From ? From->Position() : FromPosition;
        Vec3 end = To ? To->Position() : start;
        return Vec3::Lerp(start, end, Weight());
    }
};

}  // namespace engine
