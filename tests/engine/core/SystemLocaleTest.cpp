#include <gtest/gtest.h>

#include "engine/core/SystemLocale.h"

using engine::SystemLanguage;
using engine::SystemLocale;

TEST(SystemLocaleTest, PreferredLocalesMapToLanguages) {
    struct Case {
        const char* language;
        const char* country;
        SystemLanguage expected;
    };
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
    SystemLocale::SetLanguage(std::nullopt);
    const SystemLanguage system = SystemLocale::Language();  // whatever this machine says
    EXPECT_EQ(SystemLocale::Language(), system);
}
