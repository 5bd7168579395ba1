#pragma once

#include <cstdint>
#include <string_view>

namespace cfg {

// The record type id: hash = hash * 31 + character, from 0, wrapping at 32 bits.
constexpr std::int32_t TypeId(std::string_view className) {
    std::uint32_t hash = 0;
    for (char c : className) hash = hash * 31u + static_cast<std::uint32_t>(static_cast<unsigned char>(c));
    return static_cast<std::int32_t>(hash);
}

}  // namespace cfg
