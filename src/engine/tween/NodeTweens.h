#pragma once

#include "engine/core/Node.h"
#include "engine/core/Quat.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/tween/Tween.h"

namespace engine {

// Shortcuts for node transforms. Each tween's target is the node (Tweens::Kill(node) stops
// them; they stop quietly when the node is destroyed) and it reads its start value when its
// delay has passed. Rotations take the shortest way.
Tween TweenPosition(Node& node, Vec3 to, float duration);
Tween TweenLocalPosition(Node& node, Vec3 to, float duration);
Tween TweenAnchoredPosition(Node& node, Vec2 to, float duration);
Tween TweenAnchoredX(Node& node, float to, float duration);
Tween TweenAnchoredY(Node& node, float to, float duration);
Tween TweenRotation(Node& node, Quat to, float duration);
Tween TweenLocalRotation(Node& node, Quat to, float duration);
// Euler degrees, as Quat::Euler reads them.
Tween TweenLocalRotation(Node& node, Vec3 toEuler, float duration);
Tween TweenLocalScale(Node& node, Vec3 to, float duration);
Tween TweenLocalScale(Node& node, float uniform, float duration);

// Shakes around the value at start and end exactly there (see ShakeCore). Linear by default.
// A single strength shakes the position in x and y.
Tween ShakePosition(Node& node, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                    bool fadeOut = true);
Tween ShakePosition(Node& node, float duration, float strength = 1, int vibrato = 10, float randomness = 90,
                    bool fadeOut = true);
// Strength in Euler degrees per axis.
Tween ShakeRotation(Node& node, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                    bool fadeOut = true);
Tween ShakeScale(Node& node, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                 bool fadeOut = true);

}  // namespace engine
