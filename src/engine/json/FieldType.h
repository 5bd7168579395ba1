#pragma once

namespace engine {

// The value types that the lenient record reader fills; everything else is Other.
enum class FieldType { Int, Float, Bool, Text, Other };

}  // namespace engine
