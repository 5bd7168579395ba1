#pragma once

namespace engine {

enum class AnimatorParameterType { Bool, Int, Float, Trigger };

// "Bool", "Int", "Float", "Trigger".
const char* AnimatorParameterTypeName(AnimatorParameterType type);

}  // namespace engine
