/*
 * Loads and writes the settings record and picks a language from the system. Loading corrects the
 * language number and the three volumes on the JSON object first, then reads the typed record from
 * it.
 */
#include "game/data/ZDataSettings.h"

#include "engine/core/SystemLocale.h"
#include "engine/json/RecordWriter.h"
#include "game/data/ZDataRange.h"

namespace game {

void ZDataSettings::Describe(engine::RecordFields<ZDataSettings>& f) {
    f.Field("Version", &ZDataSettings::Version)
        .Field("Locale", &ZDataSettings::Locale)
        .Field("VolTotal", &ZDataSettings::VolTotal)
        .Field("VolBGM", &ZDataSettings::VolBGM)
        .Field("VolSFX", &ZDataSettings::VolSFX)
        .Field("IsMute", &ZDataSettings::IsMute);
}

void ZDataSettings::SetDefaultLocale() {
    switch (engine::SystemLocale::Language()) {
        // Plain Chinese shares the next case, so a system that does not tell the scripts apart
        // gets CHS.
        case engine::SystemLanguage::Chinese:
        case engine::SystemLanguage::ChineseSimplified: Locale = ZEnumLocale::CHS; break;
        case engine::SystemLanguage::ChineseTraditional: Locale = ZEnumLocale::CHT; break;
        case engine::SystemLanguage::Japanese: Locale = ZEnumLocale::JA; break;
        default: Locale = ZEnumLocale::EN; break;
    }
}

// The language gets an explicit fallback: a stored 7 becomes EN (0), where the nearest bound would
// have picked JA (3).
ZDataSettings ZDataSettings::FromJson(const engine::JsonNode& node, std::string_view source) {
    engine::Json object = ZDataRange::ObjectOf(node, source);
    // A language number that names no file would stop every later start at the language table.
    ZDataRange::Bring(object, "Locale", 0, 3, true, static_cast<double>(ZEnumLocale::EN), source);
    // Volumes go to the nearest bound without truncation: 1.5 becomes 1, -0.2 becomes 0, and 0.35
    // stays.
    for (const char* volume : {"VolTotal", "VolBGM", "VolSFX"}) ZDataRange::Bring(object, volume, 0, 1, false, {}, source);
    return ZDataRange::Read<ZDataSettings>(std::move(object), source);
}

std::string ZDataSettings::ToJson() const { return engine::RecordWriter::Write(*this); }

}  // namespace game
