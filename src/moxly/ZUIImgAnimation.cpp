/*
 * Runs a keyed picture animation on a UI image and signals its end. Each activation restarts it
 * through PlayAni, which clears isOver and shows the first picture at once, even while StartDelay
 * still runs. OnFrame derives the picture from the clock; the first frame past the end sets
 * isOver, which stops later calls until PlayAni runs again.
 */
#include "moxly/ZUIImgAnimation.h"

#include "engine/core/ExecutionOrder.h"
#include "engine/core/TypeRegistry.h"
#include "engine/serial/FieldVisitor.h"

ENGINE_REGISTER_COMPONENT(moxly::ZUIImgAnimation, engine::ExecutionOrder::Default);

namespace moxly {

void ZUIImgAnimation::Fields(engine::FieldVisitor& v) {
    v.Field("img", img);
    v.Field("Animations", Animations);
    v.Field("StartAnimation", StartAnimation);
    v.Field("StartDelay", StartDelay);
}

void ZUIImgAnimation::PlayAni(const std::string& aniName) {
    AniName = aniName;
    AniTimeStart = ZDataSpriteAni::Now();
    isOver = false;
    const ZDataSpriteAni& record = Animations[aniName];
    AniTimeGap = record.FrameGap();
    // An animation without pictures leaves the image as it is.
    if (!record.Sprites.empty() && ZDataSpriteAni::TargetSet(static_cast<bool>(img), targetReported_, *this, "image (img)")) {
        img->SetSprite(record.Sprites.front());
    }
}

void ZUIImgAnimation::OnActivated() {
    if (!Animations.ContainsKey(StartAnimation)) return;
    PlayAni(StartAnimation);
    AniTimeStart += StartDelay;
}

void ZUIImgAnimation::OnFrame() {
    if (!AniName || !Animations.ContainsKey(*AniName) || isOver) return;
    const ZDataSpriteAni& record = Animations[*AniName];
    const float elapsed = ZDataSpriteAni::Now() - AniTimeStart;
    if (elapsed < 0) return;
    const std::int32_t frame = ZDataSpriteAni::FrameIndex(elapsed, AniTimeGap);
    const auto count = static_cast<std::int32_t>(record.Sprites.size());
    // With 3 pictures at 10 per second, frames 0 to 2 are shown and frame 3 falls through to the
    // end.
    if (record.IsLoop || frame < count) {
        if (count > 0 && ZDataSpriteAni::TargetSet(static_cast<bool>(img), targetReported_, *this, "image (img)")) {
            img->SetSprite(record.Sprites[static_cast<std::size_t>(frame % count)]);
        }
        return;
    }
    // Set before the listeners run, so that a restart through PlayAni from a listener keeps its
    // cleared flag.
    isOver = true;
    OnOver.Invoke();
}

}  // namespace moxly
