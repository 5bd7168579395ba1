#pragma once

namespace engine {

// Specialise to store an enum by name instead of by number:
//   template <> struct engine::FieldEnumNames<Side> {
//       static constexpr std::pair<Side, const char*> Values[] = {{Side::Left, "Left"}, ...};
//   };
// Loading takes the name or the number.
template <class E>
struct FieldEnumNames;

}  // namespace engine
