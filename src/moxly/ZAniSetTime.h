#pragma once

#include <cstdint>

namespace moxly {

// When ZAniParamSet sets its parameter.
enum class ZAniSetTime : std::int32_t {
    Enter = 0,  // the state is entered
    Exit = 1,   // the state is left
    Over = 2,   // once per run, at the first tick past OverTime
};

}  // namespace moxly
