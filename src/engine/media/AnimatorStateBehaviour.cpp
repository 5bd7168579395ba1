/*
 * Keeps one process-wide map from type name to factory, filled by registration objects and read by
 * name in Create and Contains, and gives the three state hooks empty defaults.
 */
#include "engine/media/AnimatorStateBehaviour.h"

#include <map>

namespace engine {

namespace {

// Built on first use, because registrations run from static initialisers in other source files,
// whose order is unspecified.
std::map<std::string, AnimatorStateBehaviourRegistry::Factory, std::less<>>& Factories() {
    static std::map<std::string, AnimatorStateBehaviourRegistry::Factory, std::less<>> factories;
    return factories;
}

}  // namespace

void AnimatorStateBehaviour::OnStateEntered(Animator&, const AnimatorStateInfo&, int) {}
void AnimatorStateBehaviour::OnStateTick(Animator&, const AnimatorStateInfo&, int) {}
void AnimatorStateBehaviour::OnStateExited(Animator&, const AnimatorStateInfo&, int) {}

// A second registration under the same name replaces the first.
void AnimatorStateBehaviourRegistry::Register(std::string name, Factory factory) {
    Factories()[std::move(name)] = std::move(factory);
}

Ref<AnimatorStateBehaviour> AnimatorStateBehaviourRegistry::Create(std::string_view name) {
    auto it = Factories().find(name);
    if (it == Factories().end()) return {};
    return it->second();
}

bool AnimatorStateBehaviourRegistry::Contains(std::string_view name) { return Factories().find(name) != Factories().end(); }

}  // namespace engine
