#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/json/FieldType.h"
#include "engine/json/JsonCodec.h"
#include "engine/json/JsonNode.h"
#include "engine/json/JsonWriter.h"
#include "engine/json/RecordFormatError.h"

namespace engine {

// One declared field of a record type T: its JSON name, its value type, whether it can be
// written, and how it is written, read and printed.
template <class T>
struct RecordField {
    std::string Name;
    FieldType Type = FieldType::Other;
    bool Writable = false;
    std::function<void(const T&, JsonWriter&)> Write;
    // The value must fit (RecordFormatError otherwise). Empty when the field is not writable.
    std::function<void(T&, const JsonNode&)> Read;
    // The lenient JsonNode conversions. Empty unless writable and of a lenient type.
    std::function<void(T&, const JsonNode&)> Convert;
    std::function<void(std::string&, const T&)> Print;
};

// The fields of a record type, declared once, in order, by a static member of the record:
//
//     static void Describe(engine::RecordFields<Line>& f) {
//         f.Field("BlockID", &Line::BlockID).Field("Content", &Line::Content);
//     }
//
// The record writer and reader, the lenient reader of dialogue lines and the configuration
// tables all walk this one list. Of() builds it on first use and keeps it for the run.
template <class T>
class RecordFields {
public:
    // A public field, read and written.
    template <class V>
    RecordFields& Field(std::string_view name, V T::*member) {
        RecordField<T> f = Base<V>(name, [member](const T& r) -> const V& { return r.*member; });
        f.Writable = true;
        f.Read = [member](T& r, const JsonNode& n) { JsonCodec<V>::Read(n, r.*member); };
        if constexpr (JsonCodec<V>::Type != FieldType::Other)
            f.Convert = [member](T& r, const JsonNode& n) { JsonCodec<V>::Convert(n, r.*member); };
        fields_.push_back(std::move(f));
        return *this;
    }

    // A field that is written and printed but never read back.
    template <class V>
    RecordFields& ReadOnly(std::string_view name, V T::*member) {
        fields_.push_back(Base<V>(name, [member](const T& r) -> const V& { return r.*member; }));
        return *this;
    }

    // A property with a getter (a const member function or a callable taking const T&) and a
    // setter (a member function or a callable taking T& and the value).
    template <class Get, class Set>
    RecordFields& Property(std::string_view name, Get get, Set set) {
        using V = std::remove_cvref_t<std::invoke_result_t<Get, const T&>>;
        RecordField<T> f = Base<V>(name, [get](const T& r) -> V { return std::invoke(get, r); });
        f.Writable = true;
        f.Read = [set](T& r, const JsonNode& n) {
            V v{};
            JsonCodec<V>::Read(n, v);
            std::invoke(set, r, std::move(v));
        };
        if constexpr (JsonCodec<V>::Type != FieldType::Other) {
            f.Convert = [set](T& r, const JsonNode& n) {
                V v{};
                JsonCodec<V>::Convert(n, v);
                std::invoke(set, r, std::move(v));
            };
        }
        fields_.push_back(std::move(f));
        return *this;
    }

    // A property with a getter only: written and printed, never read.
    template <class Get>
    RecordFields& Property(std::string_view name, Get get) {
        using V = std::remove_cvref_t<std::invoke_result_t<Get, const T&>>;
        fields_.push_back(Base<V>(name, [get](const T& r) -> V { return std::invoke(get, r); }));
        return *this;
    }

    const std::vector<RecordField<T>>& All() const { return fields_; }
    const RecordField<T>* Find(std::string_view name) const {
        for (const auto& f : fields_)
            if (f.Name == name) return &f;
        return nullptr;
    }

    static const RecordFields& Of() {
        static const RecordFields fields = [] {
            RecordFields f;
            T::Describe(f);
            return f;
        }();
        return fields;
    }

private:
    template <class V, class Getter>
    static RecordField<T> Base(std::string_view name, Getter getter) {
        RecordField<T> f;
        f.Name = std::string(name);
        f.Type = JsonCodec<V>::Type;
        f.Write = [getter](const T& r, JsonWriter& w) { JsonCodec<V>::Write(w, getter(r)); };
        f.Print = [getter](std::string& out, const T& r) { JsonCodec<V>::Print(out, getter(r)); };
        return f;
    }

    std::vector<RecordField<T>> fields_;
};

// A whole record as one JSON object, through its declared fields.
template <class T>
struct RecordJson {
    static void Write(JsonWriter& w, const T& record) {
        w.BeginObject();
        for (const auto& f : RecordFields<T>::Of().All()) {
            w.Key(f.Name);
            f.Write(record, w);
        }
        w.EndObject();
    }

    // Every member present replaces its field (lists append); unknown members are ignored.
    // With requireAll, a writable field without its member is refused too. Stops at the first
    // field that does not fit.
    static void Read(const JsonNode& node, T& record, bool requireAll) {
        if (!node.IsObject())
            throw RecordFormatError(std::string("expected an object, got ") + JsonNode::KindName(node.GetKind()));
        for (const auto& f : RecordFields<T>::Of().All()) {
            if (!f.Writable) continue;
            const JsonNode member = node[f.Name];
            if (member.IsMissing()) {
                if (requireAll) throw RecordFormatError("member \"" + f.Name + "\" is missing");
                continue;
            }
            try {
                f.Read(record, member);
            } catch (const RecordFormatError& e) {
                throw RecordFormatError("member \"" + f.Name + "\": " + e.what());
            }
        }
    }

    // "{ Key:value,Key:value,}"
    static void Print(std::string& out, const T& record) {
        out += "{ ";
        for (const auto& f : RecordFields<T>::Of().All()) {
            out += f.Name;
            out += ':';
            f.Print(out, record);
            out += ',';
        }
        out += '}';
    }
};

}  // namespace engine
