/*
 * Names the positions a text can take in its rectangle and pairs each value with a string through
 * FieldEnumNames. The pairs are written by hand, so a value added to an enum needs its own entry
 * to have a name.
 */
#pragma once

#include <utility>

#include "engine/serial/FieldEnumNames.h"

namespace engine {

enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Middle, Bottom };

template <>
struct FieldEnumNames<HorizontalAlignment> {
    static constexpr std::pair<HorizontalAlignment, const char*> Values[] = {
        {HorizontalAlignment::Left, "Left"},
        {HorizontalAlignment::Center, "Center"},
        {HorizontalAlignment::Right, "Right"},
    };
};

template <>
struct FieldEnumNames<VerticalAlignment> {
    static constexpr std::pair<VerticalAlignment, const char*> Values[] = {
        {VerticalAlignment::Top, "Top"},
        {VerticalAlignment::Middle, "Middle"},
        {VerticalAlignment::Bottom, "Bottom"},
    };
};

}  // namespace engine
