#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class JsonEvents;

using Json = nlohmann::ordered_json;

// A read-only view of one value in a parsed JSON tree, with the lenient typed reads the game's
// data relies on. A member or element that is not there is a node too: it reads as Missing,
// which is told apart from JSON null. Nodes share the tree, so they stay valid on their own.
class JsonNode {
public:
    enum class Kind { Missing, Null, Number, String, Boolean, Object, Array };

    // Objects nested deeper than this are refused, so that no later walk can exhaust the stack.
    static constexpr int MaxDepth = 512;

    JsonNode() = default;  // a Missing node
    explicit JsonNode(Json value);

    // Parses the whole text (a UTF-8 byte-order mark is skipped). Refuses malformed text and any
    // object that names a member twice with JsonParseError naming `source`, line and column.
    static JsonNode Parse(std::string_view text, std::string_view source = {});
    // The same checks, giving the bare tree (for code that walks nlohmann values itself).
    static Json ParseTree(std::string_view text, std::string_view source = {});
    // The same checks, handing each value to `events` as it is read instead of keeping a tree.
    // The events up to a fault have been given when JsonParseError is thrown.
    static void ParseEvents(std::string_view text, JsonEvents& events, std::string_view source = {});
    // A node over a value that the caller keeps alive for as long as the node is used.
    static JsonNode View(const Json& value) { return JsonNode(nullptr, &value); }

    Kind GetKind() const;
    bool IsMissing() const { return value_ == nullptr; }
    bool IsNull() const { return value_ && value_->is_null(); }
    bool IsNumber() const { return value_ && value_->is_number(); }
    bool IsString() const { return value_ && value_->is_string(); }
    bool IsBoolean() const { return value_ && value_->is_boolean(); }
    bool IsObject() const { return value_ && value_->is_object(); }
    bool IsArray() const { return value_ && value_->is_array(); }
    // A number written without fraction or exponent.
    bool IsIntegral() const { return value_ && value_->is_number_integer(); }

    // Member by exact name; Missing when absent or when this is not an object.
    JsonNode operator[](std::string_view key) const;
    // Element by position; Missing when out of range or when this is not an array.
    JsonNode operator[](std::size_t index) const;
    // The same, but an absent member or element throws std::out_of_range.
    JsonNode At(std::string_view key) const;
    JsonNode At(std::size_t index) const;
    bool Has(std::string_view key) const;
    // Members of an object or elements of an array; 0 for anything else.
    std::size_t Count() const;

    // Members in file order: fn(const std::string& key, JsonNode value). Nothing for non-objects.
    template <class Fn>
    void ForEachMember(Fn&& fn) const {
        if (!IsObject()) return;
        for (const auto& [key, value] : value_->items()) fn(key, JsonNode(doc_, &value));
    }
    // Elements in order: fn(JsonNode element). Nothing for non-arrays.
    template <class Fn>
    void ForEachElement(Fn&& fn) const {
        if (!IsArray()) return;
        for (const auto& value : *value_) fn(JsonNode(doc_, &value));
    }

    // The lenient reads. Missing, null, objects and arrays read as 0, false and the empty text;
    // numbers truncate toward zero and saturate; texts are parsed as invariant decimal numbers;
    // any number reads as true; booleans read as "True"/"False".
    std::int32_t AsInt() const;
    float AsFloat() const;
    double AsDouble() const;
    bool AsBool() const;
    std::string AsString() const;

    // The underlying value; throws NullReferenceError for a Missing node.
    const Json& Raw() const;
    // Compact JSON of this value ("" for Missing).
    std::string Dump() const;

    static const char* KindName(Kind kind);

private:
    JsonNode(std::shared_ptr<const Json> doc, const Json* value) : doc_(std::move(doc)), value_(value) {}

    std::shared_ptr<const Json> doc_;
    const Json* value_ = nullptr;
};

}  // namespace engine
