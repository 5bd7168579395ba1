/*
 * Moves a clock through a clip, writing the tracks' values to nodes and then calling the events
 * that have come due. Play resets the clock, the event cursor and the warnings; Advance does the
 * stepping through ApplyPose and Fire. Event methods may stop or restart the player in the middle
 * of a step, so Fire reports whether the step may go on.
 */
#include "engine/media/ClipPlayer.h"

#include <cmath>
#include <exception>
#include <string>

#include "engine/core/ExecutionOrder.h"
#include "engine/core/Log.h"
#include "engine/core/MethodList.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/serial/FieldVisitor.h"

ENGINE_REGISTER_COMPONENT(engine::ClipPlayer, engine::ExecutionOrder::Animation);

namespace engine {

namespace {

// A pathological clip (tiny loop, huge step) cannot hold the frame for long.
constexpr int kMaxLoopsPerStep = 1000;

}  // namespace

void ClipPlayer::Fields(FieldVisitor& v) {
    v.Field("clip", clip);
    v.Field("playOnActivate", playOnActivate);
}

void ClipPlayer::OnActivated() {
    if (playOnActivate && clip) Play();
}

void ClipPlayer::OnFrame() {
    if (playing_) Advance(Time::Delta());
}

// Shows the pose at time 0 at once, but events at time 0 wait for the next Advance. The new
// generation number makes an Advance that is still on the stack give up.
void ClipPlayer::Play() {
    ++generation_;
    playing_ = static_cast<bool>(clip);
    time_ = 0;
    nextEvent_ = 0;
    missingWarned_.assign(clip ? clip->Tracks().size() : 0, false);
    if (playing_) ApplyPose(*clip);
}

void ClipPlayer::ApplyPose(const AnimationClip& played) {
    Node& self = GetNode();
    const auto& tracks = played.Tracks();
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const auto& t = tracks[i];
        // An empty path means the player's own node.
        Ref<Node> target = t.path.empty() ? NodeRef() : self.Find(t.path);
        bool applied = target && AnimationClip::Apply(t, time_, *target);
        // Warns once per track until the next Play. The size check matters when the clip field was
        // replaced without Play and the new clip has more tracks.
        if (!applied && i < missingWarned_.size() && !missingWarned_[i]) {
            missingWarned_[i] = true;
            Log::Warning("clip '" + played.Name() + "' on '" + self.Path() + "': " +
                         (target ? "'" + t.path + "' has nothing to take " + AnimationClip::NameOf(t.property)
                                 : "no object '" + t.path + "'"));
        }
    }
}

bool ClipPlayer::Fire(const AnimationClip& played, const AnimationClip::Event& event, std::uint64_t generation) {
    bool called = false;
    // The list of components is copied: a method may add or remove some.
    auto components = GetNode().Components();
    for (auto& c : components) {
        if (!c) continue;
        MethodList methods(*c);
        c->Methods(methods);
        const MethodList::Entry* m = methods.Find(event.method);
        if (!m) continue;
        called = true;
        try {
            m->call(event.argument.value_or(std::string()));
        } catch (const std::exception& e) {
            Log::Exception(e, "clip event '" + event.method + "'");
        } catch (...) {
            Log::UnknownException("clip event '" + event.method + "'");
        }
        // Stopping or restarting also keeps the remaining components from getting this event.
        // Disabling the player does not: that is checked after the loop and holds back only later
        // events.
        if (generation != generation_ || !playing_) return false;
    }
    if (!called) {
        Log::Error("clip '" + played.Name() + "' at " + std::to_string(event.time) + " s calls '" + event.method +
                   "', which no component of '" + GetNode().Path() + "' has");
    }
    return generation == generation_ && playing_ && IsActiveAndEnabled();
}

void ClipPlayer::Advance(float delta) {
    if (!playing_ || !clip) return;
    // Written as a negated comparison so that NaN is caught along with negative values. A zero
    // step still applies the pose and fires events already due.
    if (!(delta >= 0) || !std::isfinite(delta)) delta = 0;
    const Ref<AnimationClip> played = clip;  // events may change the field
    const std::uint64_t generation = generation_;
    const auto& events = played->Events();
    const float length = played->Length();
    const bool loops = played->Loop() && length > 0;
    float target = time_ + delta;
    // A looping clip: the rest of this pass, then whole passes, then the part of the next.
    int loopsLeft = kMaxLoopsPerStep;
    // With length 1, time 0.75 and delta 1.5, target is 2.25: two passes end here, leaving 1.25
    // and then 0.25 for the code below.
    while (loops && target >= length && loopsLeft-- > 0) {
        time_ = length;
        ApplyPose(*played);
        while (nextEvent_ < events.size()) {
            // The cursor moves before the call, so an event that ends the step is not fired again
            // by the next one.
            if (!Fire(*played, events[nextEvent_++], generation)) return;
        }
        target -= length;
        time_ = 0;
        nextEvent_ = 0;
    }
    // Reached after the pass limit: the whole passes still left are skipped together with their
    // events.
    if (loops && target >= length) target = std::fmod(target, length);
    time_ = loops ? target : std::min(target, length);
    ApplyPose(*played);
    while (nextEvent_ < events.size() && events[nextEvent_].time <= time_) {
        if (!Fire(*played, events[nextEvent_++], generation)) return;
    }
    // Cleared only after the events, since Fire returns false once playing_ is off and would cut
    // off those at the end.
    if (!loops && time_ >= length) playing_ = false;
}

}  // namespace engine
