/*
 * Lists the parameter kinds ZAniParamSet switches on and pairs each with its name for
 * serialisation.
 */
#pragma once

#include <cstdint>
#include <utility>

#include "engine/serial/FieldEnumNames.h"

namespace moxly {

enum class ZAniParamType : std::int32_t { Bool = 0, Int = 1, Float = 2, Trigger = 3 };

}  // namespace moxly

template <>
struct engine::FieldEnumNames<moxly::ZAniParamType> {
    // A new kind needs a pair here and a case in ZAniParamSet::SetParam.
    static constexpr std::pair<moxly::ZAniParamType, const char*> Values[] = {
        {moxly::ZAniParamType::Bool, "Bool"},
        {moxly::ZAniParamType::Int, "Int"},
        {moxly::ZAniParamType::Float, "Float"},
        {moxly::ZAniParamType::Trigger, "Trigger"}};
};
