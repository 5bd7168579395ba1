/*
 * Builds tweens that read and write one transform property of a node. Each shortcut supplies a
 * getter and a setter as small lambdas. Plain tweens go through On to TweenOn, while shakes go
 * through Shake, which builds a ShakeCore and registers it with the current engine. The overloads
 * taking a single number or Euler angles only convert their arguments and call the main one.
 */
#include "engine/tween/NodeTweens.h"

#include "engine/tween/ShakeCore.h"
#include "engine/tween/TweenEngine.h"
#include "engine/tween/TweenOn.h"
#include "engine/tween/Tweens.h"

namespace engine {

namespace {

// The type of `to` comes from what the getter returns, not from the argument, so getter and end
// value cannot disagree.
template <class Get, class Set>
Tween On(Node& node, Get get, Set set, std::decay_t<std::invoke_result_t<Get&, Node&>> to, float duration) {
    return TweenOn(node, std::move(get), std::move(set), std::move(to), duration);
}

// T must be named by the caller, since no argument reveals it. It selects how ShakeCore applies an
// offset: added to a Vec3, or multiplied onto a Quat as a rotation. With vibrato 10 and a duration
// of 0.5 there are 5 offsets, which fadeOut scales by 1, 0.8, 0.6, 0.4 and 0.2.
template <class T, class Get, class Set>
Tween Shake(Node& node, Get get, Set set, float duration, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
    Ref<Node> n(&node);
    // The node is tested on each call because it may be gone by then; reading yields a default
    // value and writing does nothing.
    auto getter = [n, get] { return n ? get(*n.Get()) : T{}; };
    auto setter = [n, set](const T& v) {
        if (n) set(*n.Get(), v);
    };
    TweenEngine& engine = TweenEngine::Current();
    Ref<TweenCore> core(new ShakeCore<T, decltype(getter), decltype(setter)>(getter, setter, duration, strength, vibrato,
                                                                             randomness, fadeOut));
    // The target is set before the engine gets the core, so the tween is registered with its node
    // already known.
    core.Get()->SetTarget(n);
    engine.Add(*core.Get());
    return Tween(std::move(core));
}

}  // namespace

Tween TweenPosition(Node& node, Vec3 to, float duration) {
    return On(
        node, [](Node& n) { return n.Position(); }, [](Node& n, Vec3 v) { n.SetPosition(v); }, to, duration);
}

Tween TweenLocalPosition(Node& node, Vec3 to, float duration) {
    return On(
        node, [](Node& n) { return n.LocalPosition(); }, [](Node& n, Vec3 v) { n.SetLocalPosition(v); }, to, duration);
}

Tween TweenAnchoredPosition(Node& node, Vec2 to, float duration) {
    return On(
        node, [](Node& n) { return n.AnchoredPosition(); }, [](Node& n, Vec2 v) { n.SetAnchoredPosition(v); }, to,
        duration);
}

// The setter reads the current y on each write instead of keeping the one from the start, so an x
// tween and a y tween can run on the same node together.
Tween TweenAnchoredX(Node& node, float to, float duration) {
    return On(
        node, [](Node& n) { return n.AnchoredPosition().x; },
        [](Node& n, float x) { n.SetAnchoredPosition({x, n.AnchoredPosition().y}); }, to, duration);
}

Tween TweenAnchoredY(Node& node, float to, float duration) {
    return On(
        node, [](Node& n) { return n.AnchoredPosition().y; },
        [](Node& n, float y) { n.SetAnchoredPosition({n.AnchoredPosition().x, y}); }, to, duration);
}

Tween TweenRotation(Node& node, Quat to, float duration) {
    return On(
        node, [](Node& n) { return n.Rotation(); }, [](Node& n, const Quat& q) { n.SetRotation(q); }, to, duration);
}

Tween TweenLocalRotation(Node& node, Quat to, float duration) {
    return On(
        node, [](Node& n) { return n.LocalRotation(); }, [](Node& n, const Quat& q) { n.SetLocalRotation(q); }, to,
        duration);
}

// The angles become one orientation here, so a turn of 360 degrees ends where 0 does and makes no
// full spin.
Tween TweenLocalRotation(Node& node, Vec3 toEuler, float duration) {
    return TweenLocalRotation(node, Quat::Euler(toEuler), duration);
}

Tween TweenLocalScale(Node& node, Vec3 to, float duration) {
    return On(
        node, [](Node& n) { return n.LocalScale(); }, [](Node& n, Vec3 v) { n.SetLocalScale(v); }, to, duration);
}

Tween TweenLocalScale(Node& node, float uniform, float duration) {
    return TweenLocalScale(node, Vec3{uniform, uniform, uniform}, duration);
}

// Shakes the local position, so a moving parent still carries the node along.
Tween ShakePosition(Node& node, float duration, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
    return Shake<Vec3>(
        node, [](Node& n) { return n.LocalPosition(); }, [](Node& n, Vec3 v) { n.SetLocalPosition(v); }, duration,
        strength, vibrato, randomness, fadeOut);
}

// With z strength 0 the z offsets are 0, and z stays at its start value.
Tween ShakePosition(Node& node, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    return ShakePosition(node, duration, Vec3{strength, strength, 0}, vibrato, randomness, fadeOut);
}

Tween ShakeRotation(Node& node, float duration, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
    return Shake<Quat>(
        node, [](Node& n) { return n.LocalRotation(); }, [](Node& n, const Quat& q) { n.SetLocalRotation(q); },
        duration, strength, vibrato, randomness, fadeOut);
}

// Offsets are added, not multiplied: strength 0.5 on a scale of 1 keeps x between 0.5 and 1.5.
Tween ShakeScale(Node& node, float duration, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
    return Shake<Vec3>(
        node, [](Node& n) { return n.LocalScale(); }, [](Node& n, Vec3 v) { n.SetLocalScale(v); }, duration, strength,
        vibrato, randomness, fadeOut);
}

}  // namespace engine
