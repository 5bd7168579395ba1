#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Asset.h"
#include "engine/core/Ref.h"
#include "engine/media/AnimatorParameterType.h"

namespace engine {

class AnimatorStateBehaviour;

// The shared description of an animation state machine: parameters, states with their
// lengths and behaviours, and transitions. Made from a small JSON format:
//
//   {
//     "parameters": [{"name": "Open", "type": "Bool", "default": false},
//                    {"name": "Hits", "type": "Int"}, {"name": "Go", "type": "Trigger"}],
//     "defaultState": "Idle",                        // optional, else the first state
//     "states": [{"name": "Idle", "duration": 1, "loop": true,
//                 "behaviours": [{"type": "ZAniParamSet", "fields": {"ParamName": "Open"}}]},
//                {"name": "Walk", "duration": 0.5}],
//     "transitions": [{"from": "Idle", "to": "Walk",
//                      "conditions": [{"parameter": "Go", "mode": "If"}]},
//                     {"from": "Walk", "to": "Idle", "exitTime": 1},
//                     {"from": "*", "to": "Idle", "conditions": [...]}]   // from any state
//   }
//
// Condition modes: "If", "IfNot" (Bool, Trigger); "Greater", "Less" (Int, Float, with a
// "threshold"); "Equals", "NotEqual" (Int). A transition needs a condition or an exit time
// (normalised time of the source state at or after which it may fire). A behaviour's "fields"
// are its stored fields (Fields(FieldVisitor&)); they may name assets by resource path but no
// scene objects.
class AnimatorController : public Asset {
public:
    enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

    struct Parameter {
        std::string name;
        AnimatorParameterType type = AnimatorParameterType::Bool;
        bool defaultBool = false;
        int defaultInt = 0;
        float defaultFloat = 0;
    };
    struct Condition {
        std::string parameter;
        ConditionMode mode = ConditionMode::If;
        float threshold = 0;
    };
    struct Transition {
        std::string from;  // "*": any state
        std::string to;
        std::vector<Condition> conditions;
        std::optional<float> exitTime;
    };
    struct BehaviourEntry {
        std::string type;
        nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    };
    struct State {
        std::string name;
        float duration = 1;
        bool loop = false;
        std::vector<BehaviourEntry> behaviours;
    };

    static constexpr const char* AnyState = "*";

    // Throws std::invalid_argument naming what is wrong (syntax, unknown names, kinds, modes,
    // behaviour fields).
    static Ref<AnimatorController> FromJson(std::string_view text);

    AssetKind Kind() const override { return AssetKind::Other; }

    // A new instance of a state's behaviour with its fields from the file.
    static Ref<AnimatorStateBehaviour> MakeBehaviour(const BehaviourEntry& entry);

    const std::vector<Parameter>& Parameters() const { return parameters_; }
    const std::vector<State>& States() const { return states_; }
    const std::vector<Transition>& Transitions() const { return transitions_; }
    const std::string& DefaultState() const { return defaultState_; }

    const Parameter* FindParameter(std::string_view name) const;
    // Index into States(), or -1.
    int FindState(std::string_view name) const;

private:
    std::vector<Parameter> parameters_;
    std::vector<State> states_;
    std::vector<Transition> transitions_;
    std::string defaultState_;
};

}  // namespace engine
