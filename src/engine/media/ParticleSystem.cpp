/*
 * Runs a clock that each frame advances by the game delta times the speed, but only while playing.
 */
#include "engine/media/ParticleSystem.h"

#include "engine/core/Time.h"
#include "engine/core/ExecutionOrder.h"
#include "engine/core/TypeRegistry.h"
#include "engine/serial/FieldVisitor.h"

ENGINE_REGISTER_COMPONENT(engine::ParticleSystem, engine::ExecutionOrder::Animation);

namespace engine {

void ParticleSystem::Fields(FieldVisitor& v) {
    v.Field("simulationSpeed", simulationSpeed_);
    v.Field("playOnAwake", playOnAwake);
}

void ParticleSystem::Stop() {
    playing_ = false;
    time_ = 0;
}

// At speed 2, a step of 0.5 adds 1 second; while stopped, the call changes nothing.
void ParticleSystem::Simulate(float deltaTime) {
    if (playing_) time_ += deltaTime * simulationSpeed_;
}

void ParticleSystem::OnCreated() {
    if (playOnAwake) playing_ = true;
}

void ParticleSystem::OnFrame() { Simulate(Time::Delta()); }

}  // namespace engine
