#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/media/AnimatorStateInfo.h"

namespace engine {

class Animator;
class FieldVisitor;

// Attached to a state of an animator controller; every animator that uses the controller gets
// its own instances. The animator calls the three hooks as the state is entered, at each of
// its steps while the state runs, and when it is left.
class AnimatorStateBehaviour : public Object {
public:
    virtual void OnStateEntered(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex);
    virtual void OnStateTick(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex);
    virtual void OnStateExited(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex);

    // Stored fields, set from the controller file.
    virtual void Fields(FieldVisitor&) {}
};

// Behaviour types that controller files may name, registered from their source files with
// ENGINE_REGISTER_STATE_BEHAVIOUR.
class AnimatorStateBehaviourRegistry {
public:
    using Factory = std::function<Ref<AnimatorStateBehaviour>()>;
    static void Register(std::string name, Factory factory);
    // Absent when no type of that name is registered.
    static Ref<AnimatorStateBehaviour> Create(std::string_view name);
    static bool Contains(std::string_view name);
};

template <class T>
struct AnimatorStateBehaviourRegistration {
    explicit AnimatorStateBehaviourRegistration(const char* qualifiedName) {
        std::string_view n(qualifiedName);
        auto pos = n.rfind("::");
        AnimatorStateBehaviourRegistry::Register(std::string(pos == std::string_view::npos ? n : n.substr(pos + 2)),
                                                 [] { return Ref<AnimatorStateBehaviour>(MakeRef<T>()); });
    }
};

}  // namespace engine

#define ENGINE_STATE_REG_CONCAT2(a, b) a##b
#define ENGINE_STATE_REG_CONCAT(a, b) ENGINE_STATE_REG_CONCAT2(a, b)
// At namespace scope in the type's source file: ENGINE_REGISTER_STATE_BEHAVIOUR(moxly::ZAniParamSet)
#define ENGINE_REGISTER_STATE_BEHAVIOUR(Type)                                                            \
    static const ::engine::AnimatorStateBehaviourRegistration<Type> ENGINE_STATE_REG_CONCAT(             \
        stateBehaviourRegistration_, __LINE__) {                                                          \
        #Type                                                                                             \
    }
