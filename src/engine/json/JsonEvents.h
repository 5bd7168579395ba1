#pragma once

#include <cstdint>
#include <string>

namespace engine {

// Receives a JSON text value by value, in file order (JsonNode::ParseEvents), for readers that
// build their own records instead of a tree. A text handed over may be taken (swapped out).
class JsonEvents {
public:
    virtual ~JsonEvents() = default;

    virtual void Null() = 0;
    virtual void Boolean(bool value) = 0;
    virtual void Integer(std::int64_t value) = 0;
    virtual void Unsigned(std::uint64_t value) = 0;
    virtual void Float(double value) = 0;
    virtual void String(std::string& value) = 0;
    virtual void StartObject() = 0;
    virtual void Key(std::string& name) = 0;
    virtual void EndObject() = 0;
    virtual void StartArray() = 0;
    virtual void EndArray() = 0;
};

}  // namespace engine
