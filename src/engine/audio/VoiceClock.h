#pragma once

namespace engine {

// Where a voice is in its clip, worked out from the real clock rather than counted per
// frame: a clip plays for its length divided by its pitch, and wraps when it loops. Nothing
// has to advance it, so a voice started at any point of a frame counts from that frame's
// clock reading. A negative pitch counts like its absolute value.
class VoiceClock {
public:
    void Start(double now, double length, float pitch, bool loop);
    void Stop() { playing_ = false; }
    // A new rate or loop flag from now on; the time played so far keeps the old ones.
    void Retune(double now, float pitch, bool loop);

    // True from Start until a clip that does not loop has played to its end.
    bool IsPlaying(double now) const;
    // Seconds into the clip; 0 once stopped or finished.
    double Position(double now) const;

private:
    double Unwrapped(double now) const;

    double length_ = 0;
    double rate_ = 1;
    double startedAt_ = 0;  // clock reading at Start
    double baseTime_ = 0;   // clock reading at the last Start or Retune
    double basePos_ = 0;    // unwrapped position at baseTime_
    bool loop_ = false;
    bool playing_ = false;
};

}  // namespace engine
