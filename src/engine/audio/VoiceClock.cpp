/*
 * Works out where a voice is from a base position, the clock reading it was taken at and a rate:
 * position = base + elapsed * rate. Start and Retune set the base, and the queries derive the rest
 * from it without changing anything.
 */
#include "engine/audio/VoiceClock.h"

#include <algorithm>
#include <cmath>

namespace engine {

void VoiceClock::Start(double now, double length, float pitch, bool loop) {
    length_ = std::max(length, 0.0);
    rate_ = std::abs(static_cast<double>(pitch));
    loop_ = loop;
    startedAt_ = now;
    baseTime_ = now;
    basePos_ = 0;
    playing_ = true;
}

void VoiceClock::Retune(double now, float pitch, bool loop) {
    if (!IsPlaying(now)) {
        playing_ = false;
        loop_ = loop;
        rate_ = std::abs(static_cast<double>(pitch));
        return;
    }
    // Banks the time played at the old rate first: 2 s at pitch 1, then pitch 2, reads 4 one
    // second later.
    basePos_ = Unwrapped(now);
    // Wraps under the old loop flag, so a loop switched off in its third pass still plays that
    // pass to the end.
    if (loop_ && length_ > 0) basePos_ = std::fmod(basePos_, length_);
    baseTime_ = now;
    rate_ = std::abs(static_cast<double>(pitch));
    loop_ = loop;
}

double VoiceClock::Unwrapped(double now) const { return basePos_ + std::max(now - baseTime_, 0.0) * rate_; }

bool VoiceClock::IsPlaying(double now) const {
    if (!playing_) return false;
    if (loop_ || now <= startedAt_) return true;  // playing right after Start, even for an empty clip
    return Unwrapped(now) < length_;
}

double VoiceClock::Position(double now) const {
    if (!IsPlaying(now)) return 0;
    double pos = Unwrapped(now);
    if (length_ <= 0) return 0;
    return loop_ ? std::fmod(pos, length_) : std::min(pos, length_);
}

}  // namespace engine
