/*
 * Answers which language to use: a process-wide override wins, otherwise the first locale SDL
 * lists goes through FromLocale. The override is read on each call, so setting or clearing it
 * takes effect at once. Unknown means no usable locale, while Other means a language that has no
 * case here.
 */
#include "engine/core/SystemLocale.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace engine {

namespace {

std::optional<SystemLanguage>& Override() {
    static std::optional<SystemLanguage> language;
    return language;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    // The unsigned char parameter matters: tolower is undefined for negative values other than
    // EOF.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

SystemLanguage SystemLocale::Language() {
    if (Override()) return *Override();
    // Needs no SDL_Init; on Linux it reads LANGUAGE, LC_ALL, LC_MESSAGES and LANG.
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (locales == nullptr) return SystemLanguage::Unknown;
    SystemLanguage result = SystemLanguage::Unknown;
    if (locales[0].language != nullptr)
        result = FromLocale(locales[0].language, locales[0].country ? locales[0].country : "");
    // The list belongs to the caller, so it is freed only after FromLocale has read its strings.
    SDL_free(locales);
    return result;
}

void SystemLocale::SetLanguage(std::optional<SystemLanguage> language) { Override() = language; }

SystemLanguage SystemLocale::FromLocale(std::string_view language, std::string_view country) {
    const std::string lang = Lower(language);
    const std::string region = Lower(country);
    if (lang.empty()) return SystemLanguage::Unknown;
    if (lang == "en") return SystemLanguage::English;
    if (lang == "ja") return SystemLanguage::Japanese;
    if (lang == "zh") {
        // Script and country share one argument: "zh" with "TW" gives ChineseTraditional, and "zh"
        // with an empty region falls through to plain Chinese.
        if (region == "hans" || region == "cn" || region == "sg") return SystemLanguage::ChineseSimplified;
        if (region == "hant" || region == "tw" || region == "hk" || region == "mo") return SystemLanguage::ChineseTraditional;
        return SystemLanguage::Chinese;
    }
    return SystemLanguage::Other;
}

}  // namespace engine
