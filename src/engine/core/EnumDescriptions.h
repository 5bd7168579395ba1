#pragma once

#include <type_traits>
#include <utility>

namespace engine {

// Human-readable descriptions of enum members, for the members that have one:
//   template <> struct engine::EnumDescriptions<game::ZEnumLocale> {
//       static constexpr std::pair<game::ZEnumLocale, const char*> Values[] = {{..., "English"}};
//   };
template <class E>
struct EnumDescriptions;

template <class E>
concept DescribedEnum = std::is_enum_v<E> && requires { EnumDescriptions<E>::Values; };

}  // namespace engine
