#pragma once

#include <string_view>

#include "engine/json/JsonNode.h"
#include "engine/json/RecordFields.h"

namespace engine {

// Reads records through their declared fields. The node must be a JSON object; each member
// present must fit its field's type (RecordFormatError naming the member otherwise).
class RecordReader {
public:
    enum class Mode {
        Merge,       // members present replace the record's values, the rest keep theirs
        RequireAll,  // every writable field must have its member
    };

    template <class T>
    static void ReadInto(const JsonNode& node, T& record, Mode mode = Mode::Merge) {
        RecordJson<T>::Read(node, record, mode == Mode::RequireAll);
    }

    // A default-constructed record with the node read into it.
    template <class T>
    static T Read(const JsonNode& node, Mode mode = Mode::Merge) {
        T record{};
        ReadInto(node, record, mode);
        return record;
    }

    // Parses the text first (JsonParseError naming `source` when it is not JSON).
    template <class T>
    static T ReadText(std::string_view text, std::string_view source = {}, Mode mode = Mode::Merge) {
        return Read<T>(JsonNode::Parse(text, source), mode);
    }
};

}  // namespace engine
