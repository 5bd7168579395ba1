#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/media/AnimationClip.h"

namespace engine {

// Plays an animation clip on its object, on game time: from the start each time the object is
// activated (unless playOnActivate is off) or Play is called. Every frame it sets the clip's
// properties to their values at the new time, then calls the events whose time has passed
// since the last frame, in time order, each once per pass through the clip, however long the
// frame was. An event calls the method of that name on every component of the object that
// declares it (Component::Methods); one that no component declares is logged as an error. A
// non-looping clip stops at its end, holding its last values.
class ClipPlayer : public Component {
public:
    Ref<AnimationClip> clip;
    bool playOnActivate = true;

    void Fields(FieldVisitor& v) override;

    void Play();
    void Stop() { playing_ = false; }
    bool IsPlaying() const { return playing_; }
    // Seconds into the clip (within the loop for a looping clip).
    float Time() const { return time_; }

    // Moves the clip on by delta seconds (what every frame does with the game delta).
    void Advance(float delta);

protected:
    void OnActivated() override;
    void OnFrame() override;

private:
    // `played` is held by the caller: an event may change the clip field meanwhile.
    void ApplyPose(const AnimationClip& played);
    // Calls one event; false when the player stopped or was restarted meanwhile.
    bool Fire(const AnimationClip& played, const AnimationClip::Event& event, std::uint64_t generation);

    bool playing_ = false;
    float time_ = 0;
    std::size_t nextEvent_ = 0;
    std::uint64_t generation_ = 0;  // bumped by every Play
    std::vector<bool> missingWarned_;  // per track: its path was not found
};

}  // namespace engine
