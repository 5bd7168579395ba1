/*
 * Implements the handle's calls by forwarding them to the shared core. Control calls skip empty,
 * ended and nested tweens, while setters throw on an empty handle and ignore an ended tween.
 * Setters return the same handle for chaining.
 */
#include "engine/tween/Tween.h"

#include "engine/core/NullReferenceError.h"

namespace engine {

// Tests the pointer, not whether the tween is alive, so an ended tween passes and each setter asks
// IsAlive itself.
TweenCore* Tween::Checked() const {
    TweenCore* c = core_.Get();
    if (!c) throw NullReferenceError("empty tween handle");
    return c;
}

// Get() still reaches the core after the end, so the duration stays readable; an empty handle
// gives 0.
float Tween::Duration() const { return core_.Get() ? static_cast<float>(core_.Get()->Duration()) : 0.0f; }

float Tween::Elapsed() const { return core_.Get() ? static_cast<float>(core_.Get()->Elapsed()) : 0.0f; }

void Tween::Complete() {
    // core_ converts to false once the tween has ended, so completing twice does nothing.
    if (core_ && !core_.Get()->IsNested()) core_.Get()->Finish();
}

void Tween::Kill() {
    if (core_ && !core_.Get()->IsNested()) core_.Get()->Kill();
}

void Tween::Pause() {
    if (core_ && !core_.Get()->IsNested()) core_.Get()->SetPaused(true);
}

void Tween::Play() {
    if (core_ && !core_.Get()->IsNested()) core_.Get()->SetPaused(false);
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenCore* c = Checked(); c->IsAlive()) c->SetEase(ease);
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (TweenCore* c = Checked(); c->IsAlive()) c->SetDelay(seconds);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (TweenCore* c = Checked(); c->IsAlive()) c->SetLoops(loops, type);
    return *this;
}

Tween& Tween::SetClock(Clock clock) {
    if (TweenCore* c = Checked(); c->IsAlive()) c->SetClock(clock);
    return *this;
}

Tween& Tween::SetTarget(TweenTarget target) {
    if (TweenCore* c = Checked(); c->IsAlive()) c->SetTarget(target);
    return *this;
}

// On an ended tween the function is dropped without being called.
Tween& Tween::OnStart(std::function<void()> fn) {
    if (TweenCore* c = Checked(); c->IsAlive()) c->SetOnStart(std::move(fn));
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (TweenCore* c = Checked(); c->IsAlive()) c->SetOnUpdate(std::move(fn));
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (TweenCore* c = Checked(); c->IsAlive()) c->SetOnComplete(std::move(fn));
    return *this;
}

}  // namespace engine
