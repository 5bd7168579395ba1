#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/EnumDescriptions.h"
#include "engine/serial/FieldEnumNames.h"

namespace game {

// The game's language. Stored as its number; the lower-cased name ends the language file name.
enum class ZEnumLocale : std::int32_t { EN = 0, CHS = 1, CHT = 2, JA = 3 };

// "EN", "CHS", "CHT", "JA"; the decimal number for a value that names no language.
std::string ZEnumLocaleName(ZEnumLocale locale);
// The language file's suffix: "en", "chs", "cht", "ja" (the decimal number otherwise).
std::string ZEnumLocaleCode(ZEnumLocale locale);
// Whether the number names a language (0 to 3).
bool ZEnumLocaleIsDefined(std::int64_t number);

}  // namespace game

template <>
struct engine::FieldEnumNames<game::ZEnumLocale> {
    static constexpr std::pair<game::ZEnumLocale, const char*> Values[] = {
        {game::ZEnumLocale::EN, "EN"},
        {game::ZEnumLocale::CHS, "CHS"},
        {game::ZEnumLocale::CHT, "CHT"},
        {game::ZEnumLocale::JA, "JA"},
    };
};

template <>
struct engine::EnumDescriptions<game::ZEnumLocale> {
    static constexpr std::pair<game::ZEnumLocale, const char*> Values[] = {
        {game::ZEnumLocale::EN, "English"},
        {game::ZEnumLocale::CHS, "简体中文"},
        {game::ZEnumLocale::CHT, "繁體中文"},
        {game::ZEnumLocale::JA, "日本語"},
    };
};
