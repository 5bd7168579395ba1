/*
 * Steps an animation state machine and tells the behaviours of its states what happens.
 * SetController copies the parameters and builds the behaviours; Update or Play then moves
 * current_, an index that counts the same way in the controller's states and in behaviours_.
 * Changes of state made by Update and Play go through Exit and Enter, which call the hooks by way
 * of Notify. Hooks may call back into the animator, so the code after each hook checks whether the
 * state or controller is still the one it started with.
 */
#include "engine/media/Animator.h"

#include <stdexcept>

#include "engine/core/Guarded.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/ExecutionOrder.h"
#include "engine/core/TypeRegistry.h"
#include "engine/serial/FieldVisitor.h"

// After the scripts of the frame, like a real animation update.
ENGINE_REGISTER_COMPONENT(engine::Animator, engine::ExecutionOrder::Animation);

namespace engine {

// Drops the old state without exit hooks. It is cleared first because current_ indexes the old
// controller's states and would mean another state in the new one.
void Animator::SetController(Ref<AnimatorController> controller) {
    current_ = -1;
    stateTime_ = 0;
    params_.clear();
    behaviours_.clear();
    controller_ = std::move(controller);
    if (!controller_) return;
    for (const auto& p : controller_->Parameters()) {
        ParamValue v{p};
        v.b = p.defaultBool;
        v.i = p.defaultInt;
        v.f = p.defaultFloat;
        params_.push_back(v);
    }
    for (const auto& s : controller_->States()) {
        // One list per state, even an empty one, keeps behaviours_ in step with States().
        auto& list = behaviours_.emplace_back();
        for (const auto& entry : s.behaviours) list.push_back(AnimatorController::MakeBehaviour(entry));
    }
}

const Animator::ParamValue* Animator::FindParam(std::string_view name, AnimatorParameterType type,
                                                const char* use) const {
    // The first parameter with the name decides. One of another kind ends the search with nullptr,
    // which the setters skip and the getters turn into false or 0.
    for (const auto& p : params_) {
        if (p.def.name != name) continue;
        if (p.def.type == type) return &p;
        Log::Warning("Animator: cannot " + std::string(use) + " parameter '" + std::string(name) + "': it is a " +
                     AnimatorParameterTypeName(p.def.type) + ", not a " + AnimatorParameterTypeName(type));
        return nullptr;
    }
    Log::Warning("Animator: parameter '" + std::string(name) + "' does not exist");
    return nullptr;
}

Animator::ParamValue* Animator::FindParam(std::string_view name, AnimatorParameterType type, const char* use) {
    return const_cast<ParamValue*>(std::as_const(*this).FindParam(name, type, use));
}

bool Animator::HasParameter(std::string_view name) const {
    for (const auto& p : params_) {
        if (p.def.name == name) return true;
    }
    return false;
}

bool Animator::GetBool(std::string_view name) const {
    const auto* p = FindParam(name, AnimatorParameterType::Bool, "read");
    return p && p->b;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (auto* p = FindParam(name, AnimatorParameterType::Bool, "set")) p->b = value;
}

int Animator::GetInteger(std::string_view name) const {
    const auto* p = FindParam(name, AnimatorParameterType::Int, "read");
    return p ? p->i : 0;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (auto* p = FindParam(name, AnimatorParameterType::Int, "set")) p->i = value;
}

float Animator::GetFloat(std::string_view name) const {
    const auto* p = FindParam(name, AnimatorParameterType::Float, "read");
    return p ? p->f : 0.0f;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (auto* p = FindParam(name, AnimatorParameterType::Float, "set")) p->f = value;
}

void Animator::SetTrigger(std::string_view name) {
    // Triggers share the bool slot. The flag stays up over any number of steps until a transition
    // that reads it fires, ResetTrigger lowers it or a controller is set.
    if (auto* p = FindParam(name, AnimatorParameterType::Trigger, "set")) p->b = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (auto* p = FindParam(name, AnimatorParameterType::Trigger, "reset")) p->b = false;
}

// normalizedTime is not wrapped, even for a loop: 3 seconds in a 2 second state give 1.5, that is,
// one full run and a half.
AnimatorStateInfo Animator::CurrentStateInfo() const {
    if (current_ < 0 || !controller_) throw std::logic_error("Animator: no state is running");
    const auto& s = controller_->States()[static_cast<std::size_t>(current_)];
    AnimatorStateInfo info;
    info.name = s.name;
    info.length = s.duration;
    info.loop = s.loop;
    // A state without length is at its end as soon as time has passed in it.
    if (s.duration > 0) info.normalizedTime = stateTime_ / s.duration;
    else info.normalizedTime = stateTime_ > 0 ? 1.0f : 0.0f;
    return info;
}

bool Animator::IsInState(std::string_view name) const {
    return current_ >= 0 && controller_ &&
           controller_->States()[static_cast<std::size_t>(current_)].name == name;
}

int Animator::StateIndex(std::string_view name) const {
    int index = controller_ ? controller_->FindState(name) : -1;
    if (index < 0) throw std::invalid_argument("Animator: no state '" + std::string(name) + "'");
    return index;
}

void Animator::Play(std::string_view state) {
    // Looked up before Exit, so an unknown name throws while the current state is still running
    // and no hook has been called.
    int index = StateIndex(state);
    // When an exit hook has itself moved the machine, that move wins and the state asked for here
    // is not entered.
    if (Exit()) Enter(index);
}

std::vector<Ref<AnimatorStateBehaviour>> Animator::GetBehaviours(std::string_view state) const {
    // StateIndex throws without a controller, so the index is in range here. The list is a copy,
    // but its references lead to the animator's own behaviours.
    return behaviours_[static_cast<std::size_t>(StateIndex(state))];
}

void Animator::AddBehaviour(std::string_view state, Ref<AnimatorStateBehaviour> behaviour) {
    if (!behaviour) throw NullReferenceError("Animator::AddBehaviour: behaviour is absent");
    // Notify walks a copy of the list, so a behaviour added from within a hook is first called at
    // the next notification.
    behaviours_[static_cast<std::size_t>(StateIndex(state))].push_back(std::move(behaviour));
}

bool Animator::ConditionHolds(const AnimatorController::Condition& c) const {
    using M = AnimatorController::ConditionMode;
    for (const auto& p : params_) {
        if (p.def.name != c.parameter) continue;
        switch (p.def.type) {
            case AnimatorParameterType::Bool:
            case AnimatorParameterType::Trigger:
                // Modes other than If count as "not set" here; the loader admits only If and IfNot
                // for a bool, and only If for a trigger.
                return c.mode == M::If ? p.b : !p.b;
            case AnimatorParameterType::Int:
                switch (c.mode) {
                    case M::Greater: return static_cast<float>(p.i) > c.threshold;
                    case M::Less: return static_cast<float>(p.i) < c.threshold;
                    case M::Equals: return static_cast<float>(p.i) == c.threshold;
                    case M::NotEqual: return static_cast<float>(p.i) != c.threshold;
                    default: return false;
                }
            case AnimatorParameterType::Float:
                // A float knows only Greater and Less, both strict: with threshold 2, a value of
                // exactly 2 satisfies neither. Other modes give false.
                return c.mode == M::Greater ? p.f > c.threshold : c.mode == M::Less && p.f < c.threshold;
        }
    }
    // A condition on a parameter that does not exist never holds, so its transition cannot fire.
    return false;
}

bool Animator::MayFire(const AnimatorController::Transition& t, float normalizedTime) const {
    // The exit time is a lower bound on the unwrapped time. With 0.9 in a 2 second state it opens
    // at 1.8 seconds and stays open in later loops, since 2.2 seconds give 1.1.
    if (t.exitTime && normalizedTime < *t.exitTime) return false;
    for (const auto& c : t.conditions) {
        if (!ConditionHolds(c)) return false;
    }
    return true;
}

void Animator::Notify(int state, Hook hook) {
    if (state < 0) return;
    // Reads current_, not the argument, so callers must notify while the state is still current.
    // All behaviours in the round get this one snapshot.
    AnimatorStateInfo info = CurrentStateInfo();
    // A copy: a behaviour may attach others or switch the controller.
    auto list = behaviours_[static_cast<std::size_t>(state)];
    // Keeps the animator alive until the loop is done, even if a hook drops the last other
    // reference to it.
    Ref<Animator> self(this);
    for (auto& b : list) {
        if (!b) continue;
        RunGuarded("AnimatorStateBehaviour", [&] {
            switch (hook) {
                case Hook::Entered: b->OnStateEntered(*this, info, 0); break;
                case Hook::Tick: b->OnStateTick(*this, info, 0); break;
                case Hook::Exited: b->OnStateExited(*this, info, 0); break;
            }
        });
        // Stop when a behaviour changed the state under us.
        if (current_ != state) return;
    }
}

void Animator::Enter(int state) {
    // Set before the hooks run, because Notify reads the state's info through current_ and stops
    // when it differs.
    current_ = state;
    stateTime_ = 0;
    Notify(state, Hook::Entered);
}

bool Animator::Exit() {
    const int state = current_;
    if (state < 0) return true;
    Notify(state, Hook::Exited);
    // An exit hook that played another state has already moved the machine on.
    if (current_ != state) return false;
    // Cleared only after the exit hooks, which still see the state they are leaving.
    current_ = -1;
    return true;
}

void Animator::Update(float deltaTime) {
    if (!controller_) return;
    if (current_ < 0) {
        // This step's delta is not counted: the state starts at time 0 and no transition is tried
        // until the next step.
        Enter(controller_->FindState(controller_->DefaultState()));
        return;
    }
    stateTime_ += deltaTime * speed_;
    const float normalized = CurrentStateInfo().normalizedTime;
    const auto& states = controller_->States();
    const std::string& currentName = states[static_cast<std::size_t>(current_)].name;
    const AnimatorController::Transition* fire = nullptr;
    // The first pass looks only at transitions from any state, the second only at those from the
    // current one. An any-state transition may lead to the state already running, which then exits
    // and starts again at time 0.
    for (int pass = 0; pass < 2 && !fire; ++pass) {
        for (const auto& t : controller_->Transitions()) {
            const bool any = t.from == AnimatorController::AnyState;
            if (pass == 0 ? !any : (any || t.from != currentName)) continue;
            if (MayFire(t, normalized)) {
                fire = &t;
                break;
            }
        }
    }
    if (!fire) {
        Notify(current_, Hook::Tick);
        return;
    }
    // Keep what the transition needs: a behaviour may replace the controller.
    Ref<AnimatorController> keep = controller_;
    const AnimatorController::Transition t = *fire;
    // Triggers are lowered before the hooks run, so one that a hook raises again survives for a
    // later step. Triggers this transition does not read stay up.
    for (const auto& c : t.conditions) {
        for (auto& p : params_) {
            if (p.def.name == c.parameter && p.def.type == AnimatorParameterType::Trigger) p.b = false;
        }
    }
    // t.to names a state of the old controller, so nothing is entered once a hook has put in
    // another. Holding keep also means a new controller cannot reuse the old one's address and
    // pass as equal.
    if (!Exit() || controller_ != keep) return;
    Enter(controller_->FindState(t.to));
}

void Animator::Fields(FieldVisitor& v) {
    v.Field("controller", controller_);
    v.Field("speed", speed_);
}

void Animator::OnAfterLoad() {
    // Loading through Fields sets only the controller_ member. Passing it through SetController
    // builds the parameters and behaviours that belong to it.
    Ref<AnimatorController> loaded = controller_;
    SetController(std::move(loaded));
}

void Animator::ReleaseReferences() {
    Component::ReleaseReferences();
    SetController(nullptr);
}

void Animator::OnFrame() { Update(Time::Delta()); }

void Animator::OnDeactivated() {
    // Only the state goes. Behaviours stay attached with whatever they hold, including those from
    // AddBehaviour.
    current_ = -1;
    stateTime_ = 0;
}

}  // namespace engine
