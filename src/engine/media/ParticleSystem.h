#pragma once

#include "engine/core/Component.h"

namespace engine {

// A particle emitter stand-in: it keeps its own simulation clock, which runs at the game clock
// times its simulation speed while it plays. Drawing is left to the backend.
class ParticleSystem : public Component {
public:
    float SimulationSpeed() const { return simulationSpeed_; }
    void SetSimulationSpeed(float speed) { simulationSpeed_ = speed; }

    bool IsPlaying() const { return playing_; }
    void Play() { playing_ = true; }
    // Stops and rewinds the simulation clock.
    void Stop();
    // Seconds of simulation since Play.
    float SimulationTime() const { return time_; }
    // Advances the simulation by deltaTime seconds of game time (scaled by the speed).
    void Simulate(float deltaTime);

    bool playOnAwake = true;

    void Fields(FieldVisitor& v) override;

protected:
    void OnCreated() override;
    void OnFrame() override;

private:
    float simulationSpeed_ = 1;
    float time_ = 0;
    bool playing_ = false;
};

}  // namespace engine
