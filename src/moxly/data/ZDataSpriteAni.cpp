/*
 * Supplies the timing that the animation components share. They take Now as the start, keep
 * FrameGap, and turn the time since the start into a frame number with FrameIndex. That number may
 * pass the last picture, so callers compare or wrap it.
 */
#include "moxly/data/ZDataSpriteAni.h"

#include <cmath>
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/serial/FieldVisitor.h"

namespace moxly {

void ZDataSpriteAni::Fields(engine::FieldVisitor& v) {
    v.Field("FrameRate", FrameRate);
    v.Field("IsLoop", IsLoop);
    v.Field("Sprites", Sprites);
}

float ZDataSpriteAni::Now() { return static_cast<float>(engine::Time::Current().TimeSinceStart()); }

float ZDataSpriteAni::FrameGap() const {
    if (FrameRate <= 0) return std::numeric_limits<float>::infinity();
    return 1.0f / static_cast<float>(FrameRate);
}

bool ZDataSpriteAni::TargetSet(bool isSet, bool& reported, const engine::Component& owner, const char* what) {
    if (isSet) return true;
    if (!reported) {
        reported = true;
        engine::Log::Error(owner.TypeName() + " on " + owner.GetNode().Path() + " has no " + what +
                           ": the animation shows nothing");
    }
    return false;
}

std::int32_t ZDataSpriteAni::FrameIndex(float elapsed, float gap) {
    // The negated comparisons also catch NaN, which then gives frame 0.
    if (!(gap > 0) || std::isinf(gap) || !(elapsed > 0)) return 0;
    // At 8 frames per second the gap is 0.125, so 0.3 s gives floor(2.4), frame 2.
    const double frame = std::floor(static_cast<double>(elapsed / gap));
    // Casting a double beyond the int32 range is undefined, hence the cap first.
    if (frame >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(frame);
}

}  // namespace moxly
