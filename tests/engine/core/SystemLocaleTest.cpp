/*
 * Checks how a language and country pair becomes a language, how a set language overrides the
 * system's, and how the system's own is read from the environment. The override is static and the
 * environment belongs to the process, so the tests that change them put them back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/SystemLocale.h"

using engine::SystemLanguage;
using engine::SystemLocale;

TEST(SystemLocaleTest, PreferredLocalesMapToLanguages) {
    struct Case {
        const char* language;
        const char* country;
        SystemLanguage expected;
    };
    // For zh the second part decides, as region or script and in either letter case: hant gives
    // Traditional, an empty one plain Chinese. de gives Other, an empty language Unknown.
    const Case cases[] = {
        {"zh", "CN", SystemLanguage::ChineseSimplified}, {"zh", "SG", SystemLanguage::ChineseSimplified},
        {"zh", "Hans", SystemLanguage::ChineseSimplified}, {"zh", "TW", SystemLanguage::ChineseTraditional},
        {"zh", "HK", SystemLanguage::ChineseTraditional}, {"ZH", "hant", SystemLanguage::ChineseTraditional},
        {"zh", "", SystemLanguage::Chinese},              {"ja", "JP", SystemLanguage::Japanese},
        {"en", "GB", SystemLanguage::English},            {"de", "DE", SystemLanguage::Other},
        {"", "", SystemLanguage::Unknown},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SystemLocale::FromLocale(c.language, c.country), c.expected) << c.language << "_" << c.country;
    }
}

TEST(SystemLocaleTest, ASetLanguageStandsForTheSystemUntilCleared) {
    SystemLocale::SetLanguage(SystemLanguage::Japanese);
    EXPECT_EQ(SystemLocale::Language(), SystemLanguage::Japanese);
    // Without this the set Japanese would also answer for the environment cases in the next test.
    SystemLocale::SetLanguage(std::nullopt);
    const SystemLanguage system = SystemLocale::Language();  // whatever this machine says
    EXPECT_EQ(SystemLocale::Language(), system);
}

// The real path through SDL, fed by the process's locale variables (restored afterwards).
TEST(SystemLocaleTest, TheSystemsPreferredLocaleIsRead) {
    const char* names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::optional<std::string>> saved;
    for (const char* n : names) {
        const char* v = std::getenv(n);
        // Copied before unsetenv, which may invalidate the pointer from getenv; nullopt keeps
        // unset apart from empty.
        saved.push_back(v ? std::optional<std::string>(v) : std::nullopt);
        unsetenv(n);
    }
    struct Case {
        const char* lang;
        SystemLanguage expected;
    };
    const Case cases[] = {{"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
                          {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
                          {"ja_JP.UTF-8", SystemLanguage::Japanese},
                          {"fr_FR.UTF-8", SystemLanguage::Other},
                          {"C", SystemLanguage::Unknown}};
    for (const auto& c : cases) {
        setenv("LANG", c.lang, 1);
        // EXPECT rather than ASSERT: a return here would skip restoring the variables.
        EXPECT_EQ(SystemLocale::Language(), c.expected) << c.lang;
    }
    for (std::size_t i = 0; i < saved.size(); ++i) {
        if (saved[i]) setenv(names[i], saved[i]->c_str(), 1);
        else unsetenv(names[i]);
    }
}
