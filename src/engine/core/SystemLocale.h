#pragma once

#include <optional>
#include <string_view>

namespace engine {

// The languages the operating system can report that games commonly tell apart.
enum class SystemLanguage { Unknown, English, Chinese, ChineseSimplified, ChineseTraditional, Japanese, Other };

// The system's language: the first of the user's preferred locales as SDL reports them, unless
// set (tests set it without touching the machine).
class SystemLocale {
public:
    static SystemLanguage Language();
    // Overrides what the system reports; nullopt goes back to the system.
    static void SetLanguage(std::optional<SystemLanguage> language);

    // An ISO-639 language ("zh") with an optional country or script ("CN", "Hant"), as SDL
    // gives them; letter case does not matter.
    static SystemLanguage FromLocale(std::string_view language, std::string_view country = {});
};

}  // namespace engine
