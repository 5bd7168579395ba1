#pragma once

#include <cstdint>
#include <string>

namespace engine {

// A small key-value store of integers and strings, kept as one JSON object in the data folder
// ("prefs.json"). Every change is written at once (atomically). A key holds one kind at a time:
// setting a string over an integer replaces it, and reading the other kind gives the default.
class Prefs {
public:
    static constexpr const char* FileName = "prefs.json";

    static void SetInt(const std::string& key, std::int32_t value);
    static std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0);
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Forget what is in memory; the next call reads the file again (after the data folder moved).
    static void Reload();
    // The file's full path.
    static std::string Path();
};

}  // namespace engine
