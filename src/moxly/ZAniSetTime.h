#pragma once

#include <cstdint>
#include <utility>

#include "engine/serial/FieldEnumNames.h"

namespace moxly {

// When ZAniParamSet sets its parameter.
enum class ZAniSetTime : std::int32_t {
    Enter = 0,  // the state is entered
    Exit = 1,   // the state is left
    Over = 2,   // once per run, at the first tick past OverTime
};

}  // namespace moxly

template <>
struct engine::FieldEnumNames<moxly::ZAniSetTime> {
    static constexpr std::pair<moxly::ZAniSetTime, const char*> Values[] = {
        {moxly::ZAniSetTime::Enter, "Enter"}, {moxly::ZAniSetTime::Exit, "Exit"}, {moxly::ZAniSetTime::Over, "Over"}};
};
