#pragma once

#include <deque>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/assets/SkeletonData.h"
#include "engine/core/Ref.h"
#include "engine/media/TrackEntry.h"

namespace engine {

// The animations of a skeleton on numbered tracks, all playing at once (track 0 the body,
// track 1 the eyes ...). Each track has a current animation and a queue of animations that
// follow it.
//
// SetAnimation replaces what the track plays and drops its queue. AddAnimation queues an
// animation after the track's last one: it starts `delay` seconds after that one ends, where a
// looping animation ends at the end of the loop it is in when the call is made (or, still
// queued, after its first loop); on an empty track it becomes current at once and starts after
// `delay`. A non-looping animation with nothing after it holds its last pose. Names the
// skeleton data lacks log a warning and change nothing.
class AnimationState {
public:
    static constexpr int kMaxTracks = 64;

    explicit AnimationState(Ref<SkeletonData> data = {}) : data_(std::move(data)) {}

    const Ref<SkeletonData>& Data() const { return data_; }

    // The entry now current on the track; nullptr for an unknown animation or without data.
    // Entries handed out stay valid until the state changes next (a set, add, clear or update).
    // Track numbers outside 0..kMaxTracks-1 throw std::out_of_range.
    const TrackEntry* SetAnimation(int track, std::string_view name, bool loop);
    // The queued entry (or the current one, on an empty track); nullptr as SetAnimation.
    const TrackEntry* AddAnimation(int track, std::string_view name, bool loop, float delay);
    // Nullptr when the track plays nothing.
    const TrackEntry* GetCurrent(int track) const;
    // Animations waiting after the current one.
    std::size_t QueuedCount(int track) const;
    void ClearTrack(int track);
    void ClearTracks();
    // Highest track number in use plus one.
    int TrackCount() const { return static_cast<int>(tracks_.size()); }

    // Advances every track by delta seconds of game time, switching to queued animations as
    // their start comes, several in one step if the step is long.
    void Update(float delta);

private:
    struct Queued {
        TrackEntry entry;
        float startAt = 0;  // in the track time of the entry before it
    };
    struct Track {
        std::optional<TrackEntry> current;
        std::deque<Queued> queue;
    };

    // The entry for a name, or nothing (warning logged).
    std::optional<TrackEntry> Make(std::string_view name, bool loop, const char* use) const;
    Track& At(int track);
    static void CheckTrack(int track);

    Ref<SkeletonData> data_;
    std::vector<Track> tracks_;
};

}  // namespace engine
