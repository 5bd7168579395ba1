/*
 * Computes where the two parts of a character's picture go at one moment. Each started track adds
 * its motion to shared factors, chosen by words in the animation's name, and the rectangles are
 * then built from the totals. Nothing is kept between calls, so the same tracks give the same
 * pose.
 */
#include "engine/media/SkeletonPose.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace engine {

namespace {

constexpr float kTau = 6.28318530718f;

// Matches anywhere in the name, whatever its case; the words themselves must be lower case. The
// first matching branch below wins, so "Idle_Blink" breathes and does not blink.
bool Names(const std::string& name, std::initializer_list<const char*> words) {
    std::string lower(name);
    for (auto& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return std::any_of(words.begin(), words.end(), [&](const char* w) { return lower.find(w) != std::string::npos; });
}

}  // namespace

SkeletonPose SkeletonPose::Of(const SkeletonData& data, const AnimationState& state) {
    SkeletonPose pose;
    const auto& sprite = data.Picture();
    if (!sprite || sprite->Width() <= 0 || sprite->Height() <= 0) return pose;
    const float w = sprite->Width();
    const float h = sprite->Height();
    float lift = 1;       // body height factor
    float squash = 1;     // head height factor
    float bob = 0;        // head raised, in pixels
    float sway = 0;       // head moved sideways, in pixels
    for (int i = 0; i < state.TrackCount(); ++i) {
        const TrackEntry* e = state.GetCurrent(i);
        if (!e || !e->Started()) continue;
        float phase = e->Phase();
        if (Names(e->animation, {"breath", "idle"})) {
            // Runs from 1 up to 1.015 at phase 0.5 and back, so a loop restarts without a jump.
            lift *= 1 + 0.015f * (0.5f - 0.5f * std::cos(kTau * phase));
        } else if (Names(e->animation, {"blink", "eye"})) {
            // Shut briefly over the last eighth of each loop.
            constexpr float kShut = 0.125f;
            // At phase 0.9375 the sine peaks and the head is 0.96 of its height.
            if (phase > 1 - kShut) squash *= 1 - 0.04f * std::sin(3.14159265f * (phase - (1 - kShut)) / kShut);
        } else if (Names(e->animation, {"talk", "speak", "say"})) {
            bob += 0.012f * h * std::fabs(std::sin(2 * kTau * phase));
        } else {
            sway += 0.008f * w * std::sin(kTau * phase);
        }
    }
    Rect src = sprite->TextureRect();
    float bodyH = h * lift;
    // 1 - 0.4 + 0.03 = 0.63: of 100 rows the body takes the lower 63 and the head the upper 40,
    // sharing 3.
    constexpr float kBodyShare = 1 - kHeadShare + kOverlap;
    // Texture rows count from the top: the body is the bottom share of the rectangle.
    Rect bodySrc{src.x, src.y + src.height * (1 - kBodyShare), src.width, src.height * kBodyShare};
    pose.parts.push_back({bodySrc, {0, 0, w, bodyH * kBodyShare}});
    Rect headSrc{src.x, src.y, src.width, src.height * kHeadShare};
    float headH = bodyH * kHeadShare;
    float headBase = bodyH - headH;
    float squashedH = headH * squash;
    // Half the lost height is added below, so the head shrinks about its centre: 40 squashed to
    // 38.4 rises 0.8.
    pose.parts.push_back({headSrc, {sway, headBase + bob + (headH - squashedH) * 0.5f, w, squashedH}});
    return pose;
}

}  // namespace engine
