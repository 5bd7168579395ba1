#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <type_traits>

namespace engine {

// One named member of an enumeration; description is null when the member carries none.
template <class E>
struct EnumMember {
    E value;
    const char* name;
    const char* description = nullptr;
};

// Specialise for an enumeration that needs its member names at run time:
//   template <> struct engine::EnumInfo<game::ZEnumLocale> {
//       static constexpr std::array<EnumMember<game::ZEnumLocale>, 2> members{{...}};
//   };
template <class E>
struct EnumInfo;

template <class E>
concept EnumWithInfo = std::is_enum_v<E> && requires { EnumInfo<E>::members; };

// The member of that value (the first, when several share it), or null.
template <EnumWithInfo E>
const EnumMember<E>* FindEnumMember(E value) {
    for (const auto& m : EnumInfo<E>::members) {
        if (m.value == value) return &m;
    }
    return nullptr;
}

// The member's name; the number itself for a value that is not a named member.
template <EnumWithInfo E>
std::string EnumName(E value) {
    if (const auto* m = FindEnumMember(value)) return m->name;
    return std::to_string(static_cast<std::underlying_type_t<E>>(value));
}

}  // namespace engine
