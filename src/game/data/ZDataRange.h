#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/json/JsonNode.h"
#include "engine/json/RecordFormatError.h"
#include "engine/json/RecordReader.h"

namespace game {

// Numbers in a save or settings file that a record must not take as they are (an HP of 99, a
// language number that names no file) are brought into range on the JSON object, before the
// record is read from it.
class ZDataRange {
public:
    // A copy of the object the file holds; engine::RecordFormatError naming `source` when it
    // holds anything else (null, a number, a list): then there is no record at all.
    static engine::Json ObjectOf(const engine::JsonNode& node, std::string_view source);

    // When `key` holds a number outside [lo, hi] (after truncation toward zero when
    // `integral`), it becomes `fallback`, or the nearest bound without one, and a warning names
    // the source, the member and both values. Other kinds are left for the reader to refuse.
    static void Bring(engine::Json& object, const char* key, double lo, double hi, bool integral,
                      std::optional<double> fallback, std::string_view source);

    // The record read from the object; a member of the wrong kind is reported naming `source`.
    template <class R>
    static R Read(engine::Json object, std::string_view source) {
        try {
            return engine::RecordReader::Read<R>(engine::JsonNode(std::move(object)));
        } catch (const engine::RecordFormatError& e) {
            throw engine::RecordFormatError(std::string(source) + ": " + e.what());
        }
    }
};

}  // namespace game
