/*
 * Maps each of the four parameter types to its name; a value outside the enumeration falls past
 * the switch and gives "?".
 */
#include "engine/media/AnimatorParameterType.h"

namespace engine {

const char* AnimatorParameterTypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Bool: return "Bool";
        case AnimatorParameterType::Int: return "Int";
        case AnimatorParameterType::Float: return "Float";
        case AnimatorParameterType::Trigger: return "Trigger";
    }
    return "?";
}

}  // namespace engine
