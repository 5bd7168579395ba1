#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/OrderedSet.h"
#include "engine/json/FieldType.h"
#include "engine/json/JsonNode.h"
#include "engine/json/JsonNumber.h"
#include "engine/json/JsonWriter.h"
#include "engine/json/RecordFormatError.h"

namespace engine {

template <class T>
class RecordFields;
// Reads and writes a whole record through its declared fields (RecordFields.h).
template <class T>
struct RecordJson;

// How one value type is written, read strictly (the value must fit, RecordFormatError
// otherwise), read leniently (the JsonNode conversions, for the four lenient types only) and
// printed for ToString. Specialise it to give records a field of a new type.
template <class V, class Enable = void>
struct JsonCodec;

namespace detail {

[[noreturn]] inline void Mismatch(const char* expected, const JsonNode& node) {
    throw RecordFormatError(std::string("expected ") + expected + ", got " + JsonNode::KindName(node.GetKind()));
}

// A JSON number truncated toward zero, refused when it does not fit [lo, hi].
inline std::int64_t ReadIntegral(const JsonNode& node, std::int64_t lo, std::int64_t hi, const char* expected) {
    if (!node.IsNumber()) Mismatch(expected, node);
    const Json& raw = node.Raw();
    if (raw.is_number_integer() && !raw.is_number_unsigned()) {
        const auto v = raw.get<std::int64_t>();
        if (v >= lo && v <= hi) return v;
    } else if (raw.is_number_unsigned()) {
        const auto v = raw.get<std::uint64_t>();
        if (v <= static_cast<std::uint64_t>(hi)) return static_cast<std::int64_t>(v);
    } else {
        const double t = std::trunc(raw.get<double>());
        // Compare in double: hi + 1 is exact for the 32- and 64-bit limits.
        if (std::isfinite(t) && t >= static_cast<double>(lo) && t < static_cast<double>(hi) + 1.0)
            return static_cast<std::int64_t>(t);
    }
    throw RecordFormatError(std::string("number ") + node.Dump() + " is out of range for " + expected);
}

}  // namespace detail

template <>
struct JsonCodec<bool> {
    static constexpr FieldType Type = FieldType::Bool;
    static void Write(JsonWriter& w, bool v) { w.Bool(v); }
    static void Read(const JsonNode& n, bool& v) {
        if (!n.IsBoolean()) detail::Mismatch("a boolean", n);
        v = n.Raw().get<bool>();
    }
    static void Convert(const JsonNode& n, bool& v) { v = n.AsBool(); }
    static void Print(std::string& out, bool v) { out += v ? "True" : "False"; }
};

template <>
struct JsonCodec<std::int32_t> {
    static constexpr FieldType Type = FieldType::Int;
    static void Write(JsonWriter& w, std::int32_t v) { w.Int(v); }
    static void Read(const JsonNode& n, std::int32_t& v) {
        v = static_cast<std::int32_t>(detail::ReadIntegral(n, INT32_MIN, INT32_MAX, "a 32-bit integer"));
    }
    static void Convert(const JsonNode& n, std::int32_t& v) { v = n.AsInt(); }
    static void Print(std::string& out, std::int32_t v) { out += std::to_string(v); }
};

template <>
struct JsonCodec<std::int64_t> {
    static constexpr FieldType Type = FieldType::Other;
    static void Write(JsonWriter& w, std::int64_t v) { w.Int(v); }
    static void Read(const JsonNode& n, std::int64_t& v) {
        v = detail::ReadIntegral(n, INT64_MIN, INT64_MAX, "a 64-bit integer");
    }
    static void Print(std::string& out, std::int64_t v) { out += std::to_string(v); }
};

template <>
struct JsonCodec<float> {
    static constexpr FieldType Type = FieldType::Float;
    static void Write(JsonWriter& w, float v) { w.Float(v); }
    static void Read(const JsonNode& n, float& v) {
        if (!n.IsNumber()) detail::Mismatch("a number", n);
        const double d = n.AsDouble();
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
            throw RecordFormatError("number " + n.Dump() + " is out of range for a float");
        v = static_cast<float>(d);
    }
    static void Convert(const JsonNode& n, float& v) { v = n.AsFloat(); }
    static void Print(std::string& out, float v) { out += JsonNumber::FormatInvariantFloat(v); }
};

template <>
struct JsonCodec<double> {
    static constexpr FieldType Type = FieldType::Other;
    static void Write(JsonWriter& w, double v) { w.Double(v); }
    static void Read(const JsonNode& n, double& v) {
        if (!n.IsNumber()) detail::Mismatch("a number", n);
        v = n.AsDouble();
    }
    static void Print(std::string& out, double v) { out += JsonNumber::FormatInvariant(v); }
};

// A text that is always there: null is refused by the strict read, read as "" leniently.
template <>
struct JsonCodec<std::string> {
    static constexpr FieldType Type = FieldType::Text;
    static void Write(JsonWriter& w, const std::string& v) { w.String(v); }
    static void Read(const JsonNode& n, std::string& v) {
        if (!n.IsString()) detail::Mismatch("a string", n);
        v = n.Raw().get_ref<const std::string&>();
    }
    static void Convert(const JsonNode& n, std::string& v) { v = n.AsString(); }
    static void Print(std::string& out, const std::string& v) { out += v; }
};

// A text that may be absent (no text at all, unlike the empty text): written and read as null.
template <>
struct JsonCodec<std::optional<std::string>> {
    static constexpr FieldType Type = FieldType::Text;
    static void Write(JsonWriter& w, const std::optional<std::string>& v) {
        if (v) w.String(*v);
        else w.Null();
    }
    static void Read(const JsonNode& n, std::optional<std::string>& v) {
        if (n.IsNull()) v.reset();
        else if (n.IsString()) v = n.Raw().get_ref<const std::string&>();
        else detail::Mismatch("a string or null", n);
    }
    static void Convert(const JsonNode& n, std::optional<std::string>& v) {
        if (n.IsNull()) v.reset();
        else v = n.AsString();
    }
    static void Print(std::string& out, const std::optional<std::string>& v) {
        if (v) out += *v;
    }
};

// Enumerations are stored as their number.
template <class E>
struct JsonCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    using U = std::underlying_type_t<E>;
    static constexpr FieldType Type = FieldType::Other;
    static void Write(JsonWriter& w, E v) { w.Int(static_cast<std::int64_t>(v)); }
    static void Read(const JsonNode& n, E& v) {
        v = static_cast<E>(detail::ReadIntegral(n, std::numeric_limits<U>::min(),
                                                static_cast<std::int64_t>(std::numeric_limits<U>::max()),
                                                "an enumeration number"));
    }
    static void Print(std::string& out, E v) { out += std::to_string(static_cast<std::int64_t>(v)); }
};

namespace detail {

// Each element of an array read strictly and handed to `add`; a bad one is named by position.
template <class E, class Add>
void ReadElements(const JsonNode& n, Add&& add) {
    std::size_t i = 0;
    n.ForEachElement([&](const JsonNode& element) {
        E e{};
        try {
            JsonCodec<E>::Read(element, e);
        } catch (const RecordFormatError& err) {
            throw RecordFormatError("element " + std::to_string(i) + ": " + err.what());
        }
        add(std::move(e));
        ++i;
    });
}

}  // namespace detail

// Lists: the elements of a JSON array are appended, in order, to the list already there.
template <class E>
struct JsonCodec<std::vector<E>> {
    static constexpr FieldType Type = FieldType::Other;
    static void Write(JsonWriter& w, const std::vector<E>& v) {
        w.BeginArray();
        for (const auto& e : v) JsonCodec<E>::Write(w, e);
        w.EndArray();
    }
    static void Read(const JsonNode& n, std::vector<E>& v) {
        if (!n.IsArray()) detail::Mismatch("an array", n);
        v.reserve(v.size() + n.Count());
        detail::ReadElements<E>(n, [&](E&& e) { v.push_back(std::move(e)); });
    }
    static void Print(std::string& out, const std::vector<E>& v) {
        out += '[';
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (i) out += ',';
            JsonCodec<E>::Print(out, v[i]);
        }
        out += ']';
    }
};

// Sets: an array in the order of adding; read entries are added, so a repeated one counts once.
template <class E>
struct JsonCodec<OrderedSet<E>> {
    static constexpr FieldType Type = FieldType::Other;
    static void Write(JsonWriter& w, const OrderedSet<E>& v) {
        w.BeginArray();
        for (const auto& e : v) JsonCodec<E>::Write(w, e);
        w.EndArray();
    }
    static void Read(const JsonNode& n, OrderedSet<E>& v) {
        if (!n.IsArray()) detail::Mismatch("an array", n);
        detail::ReadElements<E>(n, [&](E&& e) { v.Add(e); });
    }
    static void Print(std::string& out, const OrderedSet<E>& v) { JsonCodec<std::vector<E>>::Print(out, v.Items()); }
};

// Nested records (types with a static Describe) are JSON objects.
template <class R>
struct JsonCodec<R, std::enable_if_t<std::is_class_v<R> && requires(RecordFields<R>& f) { R::Describe(f); }>> {
    static constexpr FieldType Type = FieldType::Other;
    static void Write(JsonWriter& w, const R& v) { RecordJson<R>::Write(w, v); }
    static void Read(const JsonNode& n, R& v) { RecordJson<R>::Read(n, v, false); }
    static void Print(std::string& out, const R& v) { RecordJson<R>::Print(out, v); }
};

}  // namespace engine
