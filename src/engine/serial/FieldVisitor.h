/*
 * Maps C++ fields to JSON and back by choosing a branch from the field's type at compile time. A
 * component's Fields calls Field for its members, and Field passes the value to Write, Read or
 * Release according to the visitor's mode. Lists and optionals recurse within the same visitor,
 * while a stored or loaded record gets a nested visitor over its own JSON object. References are
 * left to the StoreContext or LoadContext, which nested visitors share. The path in `where` grows
 * with each step down, so an error names the exact value.
 */
#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Quat.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/serial/FieldEnumNames.h"
#include "engine/serial/LoadContext.h"
#include "engine/serial/StoreContext.h"
#include "engine/serial/StoreHooks.h"

namespace engine {

// Declared ahead of the class because the Record concept below names it.
class FieldVisitor;

namespace serial_detail {
// These traits recognise a template whatever its argument is, which std::is_same cannot do; Write,
// Read and Release branch on them.
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
// Types derived from Object are excluded even if they have a Fields member, so such an object is
// stored through a Ref and not copied inline.
template <class T>
concept Record = !std::is_base_of_v<Object, T> && requires(T& t, FieldVisitor& v) { t.Fields(v); };
// The primary FieldEnumNames is declared without a body, so an enum without a specialisation fails
// this test quietly and is stored by number.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { FieldEnumNames<E>::Values; };
}  // namespace serial_detail

// Reads or writes the stored fields of one component or record. A component lists its fields
// once, in declaration order, and the same code serves both directions:
//
//   void Fields(engine::FieldVisitor& v) override {
//       v.Field("LoadOnAwake", LoadOnAwake);
//       v.Field("ResSingleList", ResSingleList);
//   }
//
// Stored kinds: bool, integers, floats, std::string (null loads as empty),
// std::optional<T> (null is absent, so an absent text differs from an empty one), enums (by
// number, or by name with FieldEnumNames), Vec2, Vec3, Quat, Color, Rect, std::vector<T>,
// records (any type with a Fields(FieldVisitor&) member), Ref<Node> and Ref<T> of a component
// type (references within the same file) and Ref<T> of an asset type (by resource path).
// Fields must be bound to the object's own members: loading writes through the references.
class FieldVisitor {
public:
    using Json = nlohmann::ordered_json;

    // Storing into `out`, which becomes an object.
    FieldVisitor(StoreContext& ctx, Json& out, std::string where);
    // Loading from `in`; throws SerialError when it is not an object.
    FieldVisitor(LoadContext& ctx, const Json& in, std::string where);
    // Neither: every handle among the fields is cleared (a destroyed component lets go).
    struct ReleaseMode {};
    explicit FieldVisitor(ReleaseMode);

    // Both this and IsStoring are false in a releasing visitor, so code in Fields must not take
    // "not loading" to mean storing.
    bool IsLoading() const { return in_ != nullptr; }
    bool IsStoring() const { return out_ != nullptr; }
    // "file: node/path: Type", the prefix of error messages.
    const std::string& Where() const { return where_; }

    // A field that the file lacks keeps its value.
    template <class T>
    void Field(std::string_view name, T& value) {
        // Has to be tested first: a releasing visitor has neither `in_` nor `out_`, and falling
        // through would dereference a null pointer.
        if (releasing_) {
            Release(value);
            return;
        }
        std::string key(name);
        std::string where = where_ + "." + key;
        if (out_) {
            // The value is built apart and moved in when complete, so a Write that throws leaves
            // no partial member under this key.
            Json v;
            Write(v, value, where);
            (*out_)[key] = std::move(v);
            return;
        }
        // Recorded before the lookup. CheckAllVisited needs the names that Fields knows, whether
        // or not the file holds them.
        visited_.push_back(key);
        auto it = in_->find(key);
        if (it == in_->end()) return;
        Read(*it, value, where);
    }

    // Loading: whether the file holds this field as null.
    bool IsNull(std::string_view name) const;
    // Loading: throws SerialError naming the first member that no Field call took.
    void CheckAllVisited() const;

    // Takes a non-const reference because Fields and the store hooks are called on the value
    // itself.
    template <class T>
    void Write(Json& out, T& value, const std::string& where);
    // May throw after changing part of `value`, for example when a later list item is of the wrong
    // kind; nothing is rolled back.
    template <class T>
    void Read(const Json& in, T& value, const std::string& where);

    [[noreturn]] static void Fail(const std::string& where, const std::string& what);
    // "a number", "a text" ... for messages.
    static std::string KindOf(const Json& v);
    // The shortest decimal that reads back as the same float.
    static Json FloatJson(float f, const std::string& where);

private:
    static double Number(const Json& in, const std::string& where);
    static void Numbers(const Json& in, float* out, std::size_t n, std::size_t optionalLast, const std::string& where);
    static Json Array(const float* v, std::size_t n, const std::string& where);
    static Color ParseColor(const Json& in, const std::string& where);
    static std::int64_t Integer(const Json& in, std::int64_t lo, std::uint64_t hi, const std::string& where);
    // Clears references however deeply they sit in optionals, lists and records. Lists keep their
    // length, optionals stay set, and values such as numbers and texts are not touched.
    template <class T>
    void Release(T& value) {
        using namespace serial_detail;
        if constexpr (IsRef<T>::value) {
            value = nullptr;
        } else if constexpr (IsOptional<T>::value) {
            if (value) Release(*value);
        } else if constexpr (IsVector<T>::value) {
            // std::vector<bool> hands out temporary proxies that `auto&` cannot bind to, and it
            // holds no references anyway.
            if constexpr (!std::is_same_v<T, std::vector<bool>>) {
                for (auto& item : value) Release(item);
            }
        } else if constexpr (Record<T>) {
            // The same visitor can be reused for nested records, since releasing uses neither
            // names nor a JSON position.
            value.Fields(*this);
        }
    }
    template <class T>
    static std::string TypeLabel() {
        return TypeRegistry::NameOf(typeid(T));
    }

    // Not owned. `store_` is set together with `out_`, and `load_` together with `in_`; the other
    // pair stays null. The context and the JSON must outlive the visitor.
    StoreContext* store_ = nullptr;
    LoadContext* load_ = nullptr;
    Json* out_ = nullptr;
    const Json* in_ = nullptr;
    std::string where_;
    // Filled while loading and read by CheckAllVisited. It covers the fields of this object, not
    // those of nested records.
    std::vector<std::string> visited_;
    bool releasing_ = false;
};

// Exactly one branch is compiled for each T, so the order of the tests matters where kinds
// overlap: float is tested before the general floating-point case to get the short decimal form.
template <class T>
void FieldVisitor::Write(Json& out, T& value, const std::string& where) {
    using namespace serial_detail;
    if constexpr (std::is_same_v<T, bool>) {
        out = value;
    } else if constexpr (std::is_enum_v<T>) {
        if constexpr (NamedEnum<T>) {
            // The first entry with an equal value supplies the name. A value that the table lacks
            // drops out of the loop and is stored as its number.
            for (auto& [e, name] : FieldEnumNames<T>::Values) {
                if (e == value) {
                    out = name;
                    return;
                }
            }
        }
        out = static_cast<std::underlying_type_t<T>>(value);
    } else if constexpr (std::is_integral_v<T>) {
        out = value;
    } else if constexpr (std::is_same_v<T, float>) {
        out = FloatJson(value, where);
    } else if constexpr (std::is_floating_point_v<T>) {
        // A double needs no shortening as a float does, only the test for infinity and NaN.
        if (!std::isfinite(value)) Fail(where, "cannot store a non-finite number");
        out = static_cast<double>(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        out = value;
    } else if constexpr (IsOptional<T>::value) {
        // An empty optional still writes its key, with null as the value, and Read turns that back
        // into an empty optional.
        if (!value) out = nullptr;
        else Write(out, *value, where);
    } else if constexpr (std::is_same_v<T, Vec2>) {
        float v[] = {value.x, value.y};
        out = Array(v, 2, where);
    } else if constexpr (std::is_same_v<T, Vec3>) {
        float v[] = {value.x, value.y, value.z};
        out = Array(v, 3, where);
    } else if constexpr (std::is_same_v<T, Quat>) {
        // The order x, y, z, w is the file format; Read takes the numbers by position in the same
        // order.
        float v[] = {value.x, value.y, value.z, value.w};
        out = Array(v, 4, where);
    } else if constexpr (std::is_same_v<T, Color>) {
        float v[] = {value.r, value.g, value.b, value.a};
        out = Array(v, 4, where);
    } else if constexpr (std::is_same_v<T, Rect>) {
        float v[] = {value.x, value.y, value.width, value.height};
        out = Array(v, 4, where);
    } else if constexpr (IsVector<T>::value) {
        out = Json::array();
        for (std::size_t i = 0; i < value.size(); ++i) {
            Json e;
            if constexpr (std::is_same_v<T, std::vector<bool>>) {
                // Indexing a std::vector<bool> gives a proxy, so a real bool is needed to bind to
                // Write's reference.
                bool b = value[i];
                Write(e, b, where + "[" + std::to_string(i) + "]");
            } else {
                Write(e, value[i], where + "[" + std::to_string(i) + "]");
            }
            out.push_back(std::move(e));
        }
    } else if constexpr (IsRef<T>::value) {
        using U = std::remove_cv_t<std::remove_reference_t<decltype(*value)>>;
        if constexpr (std::is_base_of_v<Asset, U>) {
            // A null reference is passed on as nullptr, and the context decides what is written
            // for it. IsAssetOf<U> goes along as the test for the asset's type.
            out = store_->StoreAsset(value ? value.Get() : nullptr,
                                  &IsAssetOf<U>, where);
        } else if constexpr (std::is_base_of_v<Node, U> || std::is_base_of_v<Component, U>) {
            out = store_->StoreReference(value ? value.Get() : nullptr, where);
        } else {
            // This condition is false whenever the branch is compiled. It depends on U, so the
            // message appears for an unsupported Ref and not for other types.
            static_assert(std::is_base_of_v<Asset, U>, "a stored reference names a node, a component or an asset");
        }
    } else if constexpr (Record<T>) {
        // Runs before the fields are visited, so whatever the hook changes in them is what gets
        // stored.
        if constexpr (std::is_base_of_v<StoreHooks, T>) static_cast<StoreHooks&>(value).OnBeforeStore();
        out = Json::object();
        // Writes straight into `out`, with `where` as its prefix, so an error inside the record
        // shows the full path down to the inner field.
        FieldVisitor sub(*store_, out, where);
        value.Fields(sub);
    } else {
        static_assert(Record<T>, "type cannot be stored: give it a Fields(FieldVisitor&) member");
    }
}

// Mirrors Write branch by branch; a kind added or changed in one needs the same in the other, or
// stored files will not load back.
template <class T>
void FieldVisitor::Read(const Json& in, T& value, const std::string& where) {
    using namespace serial_detail;
    // bool is also an integral type, so this test must precede the integer branch, which would
    // demand a number.
    if constexpr (std::is_same_v<T, bool>) {
        if (!in.is_boolean()) Fail(where, "expected a boolean, found " + KindOf(in));
        value = in.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        using Under = std::underlying_type_t<T>;
        if constexpr (NamedEnum<T>) {
            if (in.is_string()) {
                const std::string& s = in.get_ref<const std::string&>();
                for (auto& [e, name] : FieldEnumNames<T>::Values) {
                    if (s == name) {
                        value = e;
                        return;
                    }
                }
                // A text that matches no name is an error and does not fall back to the number
                // form.
                Fail(where, "'" + s + "' is no value of " + TypeLabel<T>());
            }
        }
        // The number is checked against the range of the underlying type, not against the listed
        // values, so a number without a name loads too.
        value = static_cast<T>(static_cast<Under>(
            Integer(in, static_cast<std::int64_t>(std::numeric_limits<Under>::min()),
                    static_cast<std::uint64_t>(std::numeric_limits<Under>::max()), where)));
    } else if constexpr (std::is_integral_v<T>) {
        // The limits come from T itself: a std::uint8_t field takes 0 to 255 and refuses 256 and
        // -1 where a plain cast would wrap.
        value = static_cast<T>(Integer(in, static_cast<std::int64_t>(std::numeric_limits<T>::min()),
                                       static_cast<std::uint64_t>(std::numeric_limits<T>::max()), where));
    } else if constexpr (std::is_floating_point_v<T>) {
        double d = Number(in, where);
        if constexpr (std::is_same_v<T, float>) {
            // Checked before the cast, since converting a double such as 1e39 to float is
            // undefined behaviour when it lies beyond float's range.
            if (std::abs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
                Fail(where, "number out of range for a float");
            }
        }
        value = static_cast<T>(d);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (in.is_null()) value.clear();
        else if (in.is_string()) value = in.get<std::string>();
        else Fail(where, "expected a text, found " + KindOf(in));
    } else if constexpr (IsOptional<T>::value) {
        if (in.is_null()) {
            value.reset();
        } else {
            // A value already present is read into and not replaced, so a record inside keeps the
            // fields that the file lacks.
            if (!value) value.emplace();
            Read(in, *value, where);
        }
    } else if constexpr (std::is_same_v<T, Vec2>) {
        // Needs no starting values: with no optional entries, Numbers either fills the whole array
        // or throws.
        float v[2];
        Numbers(in, v, 2, 0, where);
        value = {v[0], v[1]};
    } else if constexpr (std::is_same_v<T, Vec3>) {
        float v[3] = {0, 0, 0};
        Numbers(in, v, 3, 1, where);  // [x, y] leaves z at 0
        value = {v[0], v[1], v[2]};
    } else if constexpr (std::is_same_v<T, Quat>) {
        float v[4];
        Numbers(in, v, 4, 0, where);
        value = {v[0], v[1], v[2], v[3]};
    } else if constexpr (std::is_same_v<T, Color>) {
        value = ParseColor(in, where);
    } else if constexpr (std::is_same_v<T, Rect>) {
        float v[4];
        Numbers(in, v, 4, 0, where);
        value = {v[0], v[1], v[2], v[3]};
    } else if constexpr (IsVector<T>::value) {
        if (!in.is_array()) Fail(where, "expected a list, found " + KindOf(in));
        // Clearing first makes each item start from its default. With resize alone, old records
        // would survive and keep their values for fields that the file lacks.
        value.clear();
        value.resize(in.size());
        for (std::size_t i = 0; i < in.size(); ++i) {
            if constexpr (std::is_same_v<T, std::vector<bool>>) {
                bool b = false;
                // Read cannot bind to the proxy of a std::vector<bool>, so the item goes through a
                // local bool.
                Read(in[i], b, where + "[" + std::to_string(i) + "]");
                value[i] = b;
            } else {
                Read(in[i], value[i], where + "[" + std::to_string(i) + "]");
            }
        }
    } else if constexpr (IsRef<T>::value) {
        using U = std::remove_cv_t<std::remove_reference_t<decltype(*value)>>;
        // The context returns a general Ref<Asset>, which is cast to U here; IsAssetOf<U> and the
        // type's label are passed along for the context's own check and messages.
        if constexpr (std::is_base_of_v<Asset, U>) {
            value = RefCast<U>(load_->LoadAsset(in, &IsAssetOf<U>,
                                              TypeLabel<U>(), where));
        } else if constexpr (std::is_base_of_v<Node, U>) {
            Object* o = load_->LoadReference(in, where);
            if (!o) {
                value = nullptr;
                return;
            }
            // U may be a class derived from Node, so the cast can also fail for a node of another
            // class.
            auto* n = dynamic_cast<U*>(o);
            if (!n) Fail(where, "the reference names something that is not a node");
            value = Ref<U>(n);
        } else if constexpr (std::is_base_of_v<Component, U>) {
            Object* o = load_->LoadReference(in, where);
            if (!o) {
                value = nullptr;
                return;
            }
            // A component field accepts two forms of reference: one to the component itself, tried
            // first, and one to a node that carries a U.
            if (auto* c = dynamic_cast<U*>(o)) {
                value = Ref<U>(c);
                return;
            }
            if (auto* n = dynamic_cast<Node*>(o)) {
                if (auto c = n->GetComponent<U>()) {
                    value = c;
                    return;
                }
                // Fail does not return, so the code below is reached only when the object is not a
                // node.
                Fail(where, "node '" + n->Name() + "' has no " + TypeLabel<U>());
            }
            // Null when the object is no component either; the message then says "something else".
            auto* other = dynamic_cast<Component*>(o);
            Fail(where, "the reference names " + (other ? other->TypeName() : std::string("something else")) + ", not " +
                            TypeLabel<U>());
        } else {
            static_assert(std::is_base_of_v<Asset, U>, "a stored reference names a node, a component or an asset");
        }
    } else if constexpr (Record<T>) {
        FieldVisitor sub(*load_, in, where);
        value.Fields(sub);
        // A member the record does not know is an error here. A visitor created by other code gets
        // no such check by itself; its owner has to call CheckAllVisited.
        sub.CheckAllVisited();
        // Runs last, once the record's fields are read and checked, so the hook sees the complete
        // record and is skipped when loading throws.
        if constexpr (std::is_base_of_v<StoreHooks, T>) static_cast<StoreHooks&>(value).OnAfterLoad();
    } else {
        static_assert(Record<T>, "type cannot be stored: give it a Fields(FieldVisitor&) member");
    }
}

}  // namespace engine
