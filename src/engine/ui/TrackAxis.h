#pragma once

#include <utility>

#include "engine/core/Node.h"
#include "engine/core/Vec2.h"
#include "engine/serial/FieldEnumNames.h"

namespace engine {

// Direction of a slider or scrollbar along its track.
enum class TrackDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

inline int TrackAxisOf(TrackDirection d) { return d == TrackDirection::LeftToRight || d == TrackDirection::RightToLeft ? 0 : 1; }
inline bool TrackReversed(TrackDirection d) { return d == TrackDirection::RightToLeft || d == TrackDirection::TopToBottom; }
inline float& AxisRef(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
inline float AxisOf(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }

// Where a screen point falls along a rectangle's axis, 0 at the start and 1 at the end; false
// when the point misses the rectangle's plane.
bool TrackPosition(const Node& track, Vec2 screen, int axis, float& out);

template <>
struct FieldEnumNames<TrackDirection> {
    static constexpr std::pair<TrackDirection, const char*> Values[] = {
        {TrackDirection::LeftToRight, "LeftToRight"},
        {TrackDirection::RightToLeft, "RightToLeft"},
        {TrackDirection::BottomToTop, "BottomToTop"},
        {TrackDirection::TopToBottom, "TopToBottom"},
    };
};

}  // namespace engine
