#pragma once

#include <string>

namespace engine {

// An animation playing (or waiting to play) on a track of a skeleton's animation state.
struct TrackEntry {
    std::string animation;
    float duration = 0;  // of one loop, from the skeleton data
    bool loop = false;
    float trackTime = 0;  // seconds played since it started
    float delay = 0;      // seconds still to wait before it starts (added to an empty track)

    bool Started() const { return delay <= 0; }
    // Where it stands in its loop, 0..1 (held at 1 once a non-looping animation has ended).
    float Phase() const;
    bool IsComplete() const { return !loop && trackTime >= duration; }
};

}  // namespace engine
