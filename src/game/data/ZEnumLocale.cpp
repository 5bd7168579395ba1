/*
 * Turns a language value into its name or lower-case code and checks stored numbers against the
 * known range.
 */
#include "game/data/ZEnumLocale.h"

#include <algorithm>
#include <cctype>

namespace game {

std::string ZEnumLocaleName(ZEnumLocale locale) {
    for (const auto& [value, name] : engine::FieldEnumNames<ZEnumLocale>::Values) {
        if (value == locale) return name;
    }
    return std::to_string(static_cast<std::int32_t>(locale));
}

std::string ZEnumLocaleCode(ZEnumLocale locale) {
    std::string code = ZEnumLocaleName(locale);
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return code;
}

// The bounds are written out here, so a language added to the enum needs this upper limit raised
// too.
bool ZEnumLocaleIsDefined(std::int64_t number) { return number >= 0 && number <= 3; }

}  // namespace game
