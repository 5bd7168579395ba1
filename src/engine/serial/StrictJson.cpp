/*
 * Parses JSON text with the nlohmann parser while a callback follows the containers, member names
 * and values as they are met. The callback keeps a stack of open containers, which serves both to
 * detect a name repeated within one object and to build the path for that error. Syntax errors
 * come from the parser itself and are rethrown with a line and column worked out from the byte
 * offset.
 */
#include "engine/serial/StrictJson.h"

#include <set>
#include <stdexcept>
#include <vector>

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

// Tracks where the parser is, so that a repeated name can be reported with its path.
struct Tracker {
    struct Level {
        bool isObject;
        std::set<std::string> names;
        std::string key;  // current member name (objects)
        int index = -1;   // current element (arrays)
    };
    std::vector<Level> stack;

    // Runs before a new container is pushed, so the index that moves is the enclosing array's: -1
    // becomes 0 at its first element.
    void EnterValue() {
        if (!stack.empty() && !stack.back().isObject) ++stack.back().index;
    }

    // Joins the current position of each open level. In {"a":[{"b":1,"b":2}]} the second "b" is
    // reported at "/a/0".
    std::string Path() const {
        std::string p;
        for (auto& l : stack) {
            if (l.isObject) {
                if (!l.key.empty()) p += "/" + l.key;
            } else if (l.index >= 0) {
                p += "/" + std::to_string(l.index);
            }
        }
        return p.empty() ? "/" : p;
    }
};

// Line and column of a byte offset, 1-based, for syntax errors.
std::string Position(std::string_view text, std::size_t offset) {
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

nlohmann::ordered_json StrictJson::Parse(std::string_view text, const std::string& source) {
    Tracker t;
    auto callback = [&](int, Json::parse_event_t event, Json& parsed) -> bool {
        switch (event) {
            case Json::parse_event_t::object_start:
                t.EnterValue();
                t.stack.push_back({true, {}, {}, -1});
                break;
            case Json::parse_event_t::array_start:
                t.EnterValue();
                t.stack.push_back({false, {}, {}, -1});
                break;
            case Json::parse_event_t::object_end:
            case Json::parse_event_t::array_end:
                if (!t.stack.empty()) t.stack.pop_back();
                break;
            case Json::parse_event_t::key: {
                auto& level = t.stack.back();
                std::string name = parsed.get<std::string>();
                // Cleared before the check, so that the path in the error ends at the object and
                // not at its previous member.
                level.key.clear();
                if (!level.names.insert(name).second) {
                    throw std::runtime_error(source + ": member '" + name + "' appears twice in the object at " +
                                             t.Path());
                }
                level.key = std::move(name);
                break;
            }
            case Json::parse_event_t::value:
                t.EnterValue();
                break;
        }
        return true;
    };
    try {
        return Json::parse(text.begin(), text.end(), callback);
    } catch (const Json::parse_error& e) {
        throw std::runtime_error(source + ": not valid JSON at " + Position(text, e.byte > 0 ? e.byte - 1 : 0) + ": " +
                                 e.what());
    }
}

}  // namespace engine
