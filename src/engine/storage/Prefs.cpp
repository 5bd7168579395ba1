#include "engine/storage/Prefs.h"

#include <exception>
#include <map>
#include <optional>
#include <variant>

#include "engine/core/Log.h"
#include "engine/json/JsonNode.h"
#include "engine/json/JsonWriter.h"
#include "engine/storage/Files.h"

namespace engine {

namespace {

using Value = std::variant<std::int32_t, std::string>;

struct Store {
    std::optional<std::string> path;  // the file the values came from; none until loaded
    std::map<std::string, Value> values;
};

Store& TheStore() {
    static Store store;
    return store;
}

// Loads on first use and whenever the data folder has changed. A file that cannot be read is
// logged and the store starts empty: preferences are never worth stopping the game for.
Store& Loaded() {
    Store& s = TheStore();
    const std::string path = Prefs::Path();
    if (s.path == path) return s;
    s.path = path;
    s.values.clear();
    if (!Files::Exists(path)) return s;
    try {
        const JsonNode root = JsonNode::Parse(Files::ReadAllText(path), path);
        root.ForEachMember([&s](const std::string& key, const JsonNode& value) {
            if (value.IsString()) s.values[key] = value.AsString();
            else if (value.IsIntegral()) s.values[key] = value.AsInt();
        });
    } catch (const std::exception& e) {
        Log::Warning(std::string("preferences not loaded: ") + e.what());
    }
    return s;
}

void Save(const Store& s) {
    JsonWriter w;
    w.BeginObject();
    for (const auto& [key, value] : s.values) {
        w.Key(key);
        if (const auto* i = std::get_if<std::int32_t>(&value)) w.Int(*i);
        else w.String(std::get<std::string>(value));
    }
    w.EndObject();
    Files::WriteAllText(*s.path, w.Text());
}

}  // namespace

std::string Prefs::Path() { return Files::DataFolder() + "/" + FileName; }

void Prefs::SetInt(const std::string& key, std::int32_t value) {
    std::string probe;
    JsonWriter::AppendQuoted(probe, key);
    Store& s = Loaded();
    s.values[key] = value;
    Save(s);
}

std::int32_t Prefs::GetInt(const std::string& key, std::int32_t defaultValue) {
    const Store& s = Loaded();
    const auto it = s.values.find(key);
    if (it == s.values.end()) return defaultValue;
    const auto* i = std::get_if<std::int32_t>(&it->second);
    return i ? *i : defaultValue;
}

void Prefs::SetString(const std::string& key, const std::string& value) {
    // Checked before the store changes, so a bad text leaves memory and file as they were.
    std::string probe;
    JsonWriter::AppendQuoted(probe, key);
    JsonWriter::AppendQuoted(probe, value);
    Store& s = Loaded();
    s.values[key] = value;
    Save(s);
}

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
    const Store& s = Loaded();
    const auto it = s.values.find(key);
    if (it == s.values.end()) return defaultValue;
    const auto* str = std::get_if<std::string>(&it->second);
    return str ? *str : defaultValue;
}

bool Prefs::HasKey(const std::string& key) { return Loaded().values.count(key) > 0; }

void Prefs::DeleteKey(const std::string& key) {
    Store& s = Loaded();
    if (s.values.erase(key) > 0) Save(s);
}

void Prefs::DeleteAll() {
    Store& s = Loaded();
    s.values.clear();
    Save(s);
}

void Prefs::Reload() { TheStore().path.reset(); }

}  // namespace engine
