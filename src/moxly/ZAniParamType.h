#pragma once

#include <cstdint>

namespace moxly {

enum class ZAniParamType : std::int32_t { Bool = 0, Int = 1, Float = 2, Trigger = 3 };

}  // namespace moxly
