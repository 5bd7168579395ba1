/*
 * Shows one keyed animation on a world sprite renderer. OnStarted sets the animation and moves its
 * start time by the delay; OnFrame then works the picture out from the clock at each call, so a
 * slow frame skips pictures instead of slowing the animation. Without an entry for StartAnimation,
 * AniName stays unset and OnFrame does nothing.
 */
#include "moxly/ZSpriteAnimation.h"

#include "engine/core/ExecutionOrder.h"
#include "engine/core/TypeRegistry.h"
#include "engine/serial/FieldVisitor.h"
#include "moxly/ZHelper.h"

ENGINE_REGISTER_COMPONENT(moxly::ZSpriteAnimation, engine::ExecutionOrder::Default);

namespace moxly {

void ZSpriteAnimation::Fields(engine::FieldVisitor& v) {
    v.Field("spr", spr);
    v.Field("Animations", Animations);
    v.Field("StartAnimation", StartAnimation);
    v.Field("StartDelay", StartDelay);
    v.Field("DestroyOnOver", DestroyOnOver);
}

void ZSpriteAnimation::PlayAni(const std::string& aniName) {
    AniName = aniName;
    AniTimeStart = ZDataSpriteAni::Now();
    AniTimeGap = Animations[aniName].FrameGap();
}

void ZSpriteAnimation::OnStarted() {
    if (!Animations.ContainsKey(StartAnimation)) return;
    PlayAni(StartAnimation);
    // During the delay the start lies in the future, so elapsed is negative and OnFrame returns
    // early.
    AniTimeStart += StartDelay;
}

void ZSpriteAnimation::OnFrame() {
    if (!AniName || !Animations.ContainsKey(*AniName)) return;
    const ZDataSpriteAni& record = Animations[*AniName];
    const float elapsed = ZDataSpriteAni::Now() - AniTimeStart;
    if (elapsed < 0) return;
    const std::int32_t frame = ZDataSpriteAni::FrameIndex(elapsed, AniTimeGap);
    const auto count = static_cast<std::int32_t>(record.Sprites.size());
    // Tested before the picture count and the renderer, so a node without either is still removed.
    if (DestroyOnOver && !record.IsLoop && frame >= count) {
        ZHelper::Destroy(&GetNode());
        return;
    }
    // An animation without pictures has nothing to show; the renderer keeps its own.
    if (count == 0) return;
    if (!ZDataSpriteAni::TargetSet(static_cast<bool>(spr), targetReported_, *this, "renderer (spr)")) return;
    spr->SetSprite(record.Sprites[static_cast<std::size_t>(frame % count)]);
}

}  // namespace moxly
