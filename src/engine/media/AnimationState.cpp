/*
 * Keeps the clocks of skeleton animations on numbered tracks; poses are worked out elsewhere from
 * the entries. SetAnimation and AddAnimation look a name up in the skeleton data and place an
 * entry on a track, current or queued with a start time. Update then moves each current entry's
 * time on and swaps in queued entries. A queued start time counts in the track time of the entry
 * before it, so queue order must be kept.
 */
#include "engine/media/AnimationState.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"

namespace engine {

float TrackEntry::Phase() const {
    if (duration <= 0) return loop ? 0.0f : 1.0f;
    if (!loop) return std::clamp(trackTime / duration, 0.0f, 1.0f);
    // fmod keeps the sign of its first argument, so a negative trackTime gives a negative share,
    // which the next line lifts into 0..1.
    float p = std::fmod(trackTime, duration) / duration;
    return p < 0 ? p + 1 : p;
}

namespace {

// When an entry ends, in its own track time: a loop ends at the end of the loop it is in.
float EndOf(const TrackEntry& e) {
    if (!e.loop || e.duration <= 0) return e.duration;
    // For a 1 second loop at trackTime 2.5, floor gives 2 and the end is 3.
    return (std::floor(e.trackTime / e.duration) + 1) * e.duration;
}

}  // namespace

void AnimationState::CheckTrack(int track) {
    if (track < 0 || track >= kMaxTracks) {
        throw std::out_of_range("track " + std::to_string(track) + " outside 0.." + std::to_string(kMaxTracks - 1));
    }
}

AnimationState::Track& AnimationState::At(int track) {
    CheckTrack(track);
    if (static_cast<std::size_t>(track) >= tracks_.size()) tracks_.resize(static_cast<std::size_t>(track) + 1);
    return tracks_[static_cast<std::size_t>(track)];
}

std::optional<TrackEntry> AnimationState::Make(std::string_view name, bool loop, const char* use) const {
    if (!data_) {
        Log::Warning(std::string(use) + " '" + std::string(name) + "': the skeleton has no data");
        return std::nullopt;
    }
    const auto* a = data_->FindAnimation(name);
    if (!a) {
        Log::Warning(std::string(use) + ": skeleton '" + data_->Name() + "' has no animation '" + std::string(name) + "'");
        return std::nullopt;
    }
    TrackEntry e;
    e.animation = a->name;
    e.duration = a->duration;
    e.loop = loop;
    return e;
}

const TrackEntry* AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
    CheckTrack(track);
    auto e = Make(name, loop, "set animation");
    if (!e) return nullptr;
    // At comes after Make because it may grow tracks_; an unknown name thus leaves TrackCount as
    // it was.
    Track& t = At(track);
    t.queue.clear();
    t.current = std::move(*e);
    return &*t.current;
}

const TrackEntry* AnimationState::AddAnimation(int track, std::string_view name, bool loop, float delay) {
    CheckTrack(track);
    auto e = Make(name, loop, "add animation");
    if (!e) return nullptr;
    if (!std::isfinite(delay)) delay = 0;
    Track& t = At(track);
    if (!t.current) {
        e->delay = std::max(0.0f, delay);
        t.current = std::move(*e);
        return &*t.current;
    }
    const TrackEntry& last = t.queue.empty() ? *t.current : t.queue.back().entry;
    // A queued entry has not played yet: it ends after its first loop.
    float end = t.queue.empty() ? EndOf(last) : last.duration;
    float now = t.queue.empty() ? last.trackTime : 0.0f;
    // A negative delay overlaps the entry before, but never starts in the past: with end 3, now
    // 2.5 and delay -2, startAt is 2.5, not 1.
    t.queue.push_back({std::move(*e), std::max(now, end + delay)});
    return &t.queue.back().entry;
}

const TrackEntry* AnimationState::GetCurrent(int track) const {
    CheckTrack(track);
    if (static_cast<std::size_t>(track) >= tracks_.size()) return nullptr;
    const auto& c = tracks_[static_cast<std::size_t>(track)].current;
    return c ? &*c : nullptr;
}

std::size_t AnimationState::QueuedCount(int track) const {
    CheckTrack(track);
    if (static_cast<std::size_t>(track) >= tracks_.size()) return 0;
    return tracks_[static_cast<std::size_t>(track)].queue.size();
}

void AnimationState::ClearTrack(int track) {
    CheckTrack(track);
    if (static_cast<std::size_t>(track) >= tracks_.size()) return;
    // Empties the slot but keeps it, so later tracks hold their numbers.
    tracks_[static_cast<std::size_t>(track)] = {};
}

void AnimationState::ClearTracks() { tracks_.clear(); }

void AnimationState::Update(float delta) {
    // Written as a negation so that NaN is refused along with zero and negative steps.
    if (!(delta > 0)) return;
    for (auto& t : tracks_) {
        if (!t.current) continue;
        float step = delta;
        TrackEntry& c = *t.current;
        if (c.delay > 0) {
            float wait = std::min(c.delay, step);
            c.delay -= wait;
            step -= wait;
            if (c.delay > 0) continue;
        }
        t.current->trackTime += step;
        while (!t.queue.empty() && t.current->trackTime >= t.queue.front().startAt) {
            // The time past the start carries over: at trackTime 1.3 with startAt 1, the next
            // entry begins at 0.3.
            float over = t.current->trackTime - t.queue.front().startAt;
            t.current = std::move(t.queue.front().entry);
            t.queue.pop_front();
            t.current->trackTime = over;
        }
    }
}

}  // namespace engine
