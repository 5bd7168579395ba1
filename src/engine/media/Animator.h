#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/media/AnimatorController.h"
#include "engine/media/AnimatorStateBehaviour.h"
#include "engine/media/AnimatorStateInfo.h"
#include "engine/serial/StoreHooks.h"

namespace engine {

// Runs an animation state machine described by an AnimatorController on the game clock.
//
// Each step (OnFrame, or Update called directly): the first step after the controller is set
// or the component is activated enters the default state (OnStateEntered, time 0). Later steps
// add delta * speed to the state's time, then take the first transition that may fire (those
// from any state first, then those of the current state, in file order): the triggers its
// conditions read are consumed, the current state's behaviours get OnStateExited and the new
// state's OnStateEntered. Without a transition the behaviours get OnStateTick. A step never
// takes more than one transition. Deactivation drops the state without callbacks; the next
// activation starts again from the default state.
//
// Parameters keep their values across that restart. Setting or reading a parameter that the
// controller lacks, or of another kind, logs a warning and does nothing (reads give false/0).
class Animator : public Component, public StoreHooks {
public:
    void Fields(FieldVisitor& v) override;
    void OnAfterLoad() override;
    // Drops the controller, its behaviours and the state.
    void ReleaseReferences() override;

    Ref<AnimatorController> Controller() const { return controller_; }
    // Parameters take the controller's defaults and each state gets fresh behaviours.
    void SetController(Ref<AnimatorController> controller);

    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }

    bool HasParameter(std::string_view name) const;
    bool GetBool(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    int GetInteger(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    float GetFloat(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    // Whether a state runs (the default state is entered at the first step).
    bool HasState() const { return current_ >= 0; }
    // The running state; throws std::logic_error when none runs.
    AnimatorStateInfo CurrentStateInfo() const;
    bool IsInState(std::string_view name) const;

    // Leaves the current state (OnStateExited) and enters the named one at once.
    // Throws std::invalid_argument for an unknown state.
    void Play(std::string_view state);

    // One step of the machine with the given game-time delta (before speed).
    void Update(float deltaTime);

    // This animator's behaviours on a state, in order; throws std::invalid_argument for an
    // unknown state.
    std::vector<Ref<AnimatorStateBehaviour>> GetBehaviours(std::string_view state) const;
    // The first behaviour of type T on any state.
    template <class T>
    Ref<T> GetBehaviour() const {
        for (const auto& list : behaviours_) {
            for (const auto& b : list) {
                if (auto t = RefCast<T>(b)) return t;
            }
        }
        return {};
    }
    // Attaches a behaviour of this animator to a state, after the ones it has.
    void AddBehaviour(std::string_view state, Ref<AnimatorStateBehaviour> behaviour);

protected:
    void OnFrame() override;
    void OnDeactivated() override;

private:
    struct ParamValue {
        AnimatorController::Parameter def;  // a copy: the controller may be let go first
        bool b = false;
        int i = 0;
        float f = 0;
    };
    enum class Hook { Entered, Tick, Exited };

    const ParamValue* FindParam(std::string_view name, AnimatorParameterType type, const char* use) const;
    ParamValue* FindParam(std::string_view name, AnimatorParameterType type, const char* use);
    bool ConditionHolds(const AnimatorController::Condition& c) const;
    bool MayFire(const AnimatorController::Transition& t, float normalizedTime) const;
    void Enter(int state);
    // False when an exit hook moved the machine to another state meanwhile.
    bool Exit();
    void Notify(int state, Hook hook);
    int StateIndex(std::string_view name) const;

    Ref<AnimatorController> controller_;
    std::vector<ParamValue> params_;
    std::vector<std::vector<Ref<AnimatorStateBehaviour>>> behaviours_;  // per state
    int current_ = -1;
    float stateTime_ = 0;
    float speed_ = 1;
};

}  // namespace engine
