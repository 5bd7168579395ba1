#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/json/JsonNode.h"
#include "engine/json/RecordFields.h"
#include "game/data/ZEnumLocale.h"

namespace game {

// The settings record, kept in the settings file.
class ZDataSettings {
public:
    std::optional<std::string> Version;
    ZEnumLocale Locale = ZEnumLocale::EN;
    float VolTotal = 0.8f;
    float VolBGM = 0.8f;
    float VolSFX = 0.8f;
    bool IsMute = false;

    // From the system language: Chinese or Chinese Simplified -> CHS, Chinese Traditional ->
    // CHT, Japanese -> JA, anything else -> EN.
    void SetDefaultLocale();

    // A fresh record with the members present replacing their defaults. A "Locale" that names
    // no language loads as EN and volumes outside 0 to 1 are brought into it, each with a
    // warning naming `source`. Throws engine::RecordFormatError for anything but an object and
    // for a member of the wrong kind.
    static ZDataSettings FromJson(const engine::JsonNode& node, std::string_view source);
    // The settings file's text: compact, members in declaration order.
    std::string ToJson() const;

    static void Describe(engine::RecordFields<ZDataSettings>& f);

    bool operator==(const ZDataSettings&) const = default;
};

}  // namespace game
