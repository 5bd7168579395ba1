/*
 * Passes three moments of an animator state to SetParam, which acts only when the moment equals
 * ParamSetTime and then writes the one value ParamType selects. IsOver links entry and tick: entry
 * clears it and the first tick past OverTime sets it.
 */
#include "moxly/ZAniParamSet.h"

#include "engine/media/Animator.h"
#include "engine/serial/FieldVisitor.h"

ENGINE_REGISTER_STATE_BEHAVIOUR(moxly::ZAniParamSet);

namespace moxly {

void ZAniParamSet::Fields(engine::FieldVisitor& v) {
    v.Field("ParamName", ParamName);
    v.Field("ParamSetTime", ParamSetTime);
    v.Field("OverTime", OverTime);
    v.Field("ParamType", ParamType);
    v.Field("ParamValBool", ParamValBool);
    v.Field("ParamValInt", ParamValInt);
    v.Field("ParamValFloat", ParamValFloat);
}

void ZAniParamSet::OnStateEntered(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    // Without this reset, a state entered a second time would never reach its Over moment again.
    IsOver = false;
    SetParam(animator, ZAniSetTime::Enter);
}

void ZAniParamSet::OnStateTick(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo, int) {
    if (IsOver) return;
    // The test is strict and depends on a tick: a state left before any tick passes OverTime sets
    // nothing for Over.
    if (stateInfo.normalizedTime > OverTime) {
        IsOver = true;
        SetParam(animator, ZAniSetTime::Over);
    }
}

void ZAniParamSet::OnStateExited(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    SetParam(animator, ZAniSetTime::Exit);
}

void ZAniParamSet::SetParam(engine::Animator& animator, ZAniSetTime setTime) {
    if (setTime != ParamSetTime) return;
    switch (ParamType) {
        case ZAniParamType::Bool: animator.SetBool(ParamName, ParamValBool); break;
        case ZAniParamType::Int: animator.SetInteger(ParamName, ParamValInt); break;
        case ZAniParamType::Float: animator.SetFloat(ParamName, ParamValFloat); break;
        // A trigger has no value to set: the moment passes without an action.
        case ZAniParamType::Trigger: break;
    }
}

}  // namespace moxly
