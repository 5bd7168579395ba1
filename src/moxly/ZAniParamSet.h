#pragma once

#include <string>

#include "engine/media/AnimatorStateBehaviour.h"
#include "moxly/ZAniParamType.h"
#include "moxly/ZAniSetTime.h"

namespace moxly {

// Sets one parameter of the animator that runs its state: on entry, on exit, or once per run
// when the state's normalised time first passes OverTime.
class ZAniParamSet : public engine::AnimatorStateBehaviour {
public:
    void OnStateEntered(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
                        int layerIndex) override;
    void OnStateTick(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
    void OnStateExited(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
                       int layerIndex) override;

    void Fields(engine::FieldVisitor& v) override;

    std::string ParamName;
    ZAniSetTime ParamSetTime = ZAniSetTime::Enter;
    float OverTime = 0.99f;

private:
    bool IsOver = false;

public:
    ZAniParamType ParamType = ZAniParamType::Bool;
    bool ParamValBool = false;
    std::int32_t ParamValInt = 0;
    float ParamValFloat = 0;

private:
    void SetParam(engine::Animator& animator, ZAniSetTime setTime);
};

}  // namespace moxly
