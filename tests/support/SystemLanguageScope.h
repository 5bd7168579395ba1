#pragma once

#include "engine/core/SystemLocale.h"

namespace testing_support {

// Makes the system report a language for its lifetime, then asks the system again.
class SystemLanguageScope {
public:
    explicit SystemLanguageScope(engine::SystemLanguage language) { engine::SystemLocale::SetLanguage(language); }
    ~SystemLanguageScope() { engine::SystemLocale::SetLanguage(std::nullopt); }
    SystemLanguageScope(const SystemLanguageScope&) = delete;
    SystemLanguageScope& operator=(const SystemLanguageScope&) = delete;
};

}  // namespace testing_support
