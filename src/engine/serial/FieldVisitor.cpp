/*
 * Chooses between storing, loading and releasing in the constructors, and converts numbers, lists
 * and colours between JSON and C++ values. The templates in the header call these helpers with the
 * path of the value at hand, and a refusal goes through Fail as a SerialError that begins with
 * that path. Loading records the names that were asked for and CheckAllVisited compares them with
 * the JSON, so that check belongs after the fields were visited. A static initialiser registers
 * the releasing pass with Component.
 */
#include "engine/serial/FieldVisitor.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "engine/serial/SerialError.h"

namespace engine {

FieldVisitor::FieldVisitor(StoreContext& ctx, Json& out, std::string where)
    : store_(&ctx), out_(&out), where_(std::move(where)) {
    // An existing object keeps its members, and Field then replaces those of the same name.
    if (!out.is_object()) out = Json::object();
}

FieldVisitor::FieldVisitor(LoadContext& ctx, const Json& in, std::string where)
    : load_(&ctx), in_(&in), where_(std::move(where)) {
    if (!in.is_object()) Fail(where_, "expected an object of fields, found " + KindOf(in));
}

// With both JSON pointers left null, IsLoading and IsStoring are both false during release.
FieldVisitor::FieldVisitor(ReleaseMode) : releasing_(true) {}

namespace {
// Runs the component's own Fields with a releasing visitor, so the list used for storing also
// decides which references are cleared.
void ReleaseStoredReferences(Component& c) {
    FieldVisitor v{FieldVisitor::ReleaseMode{}};
    c.Fields(v);
}
// Every program links this layer whole, so destroyed components always let go of their fields.
const bool releaserInstalled = (Component::SetReferenceReleaser(&ReleaseStoredReferences), true);
}  // namespace

// An absent field gives false, so a caller can tell it from one stored as null.
bool FieldVisitor::IsNull(std::string_view name) const {
    if (!in_) return false;
    auto it = in_->find(std::string(name));
    return it != in_->end() && it->is_null();
}

// Looks at this object's own members; a nested record is checked through its own visitor in Read.
void FieldVisitor::CheckAllVisited() const {
    if (!in_) return;
    for (auto& [key, _] : in_->items()) {
        if (std::find(visited_.begin(), visited_.end(), key) == visited_.end()) {
            Fail(where_, "unknown field '" + key + "'");
        }
    }
}

void FieldVisitor::Fail(const std::string& where, const std::string& what) { throw SerialError(where + ": " + what); }

std::string FieldVisitor::KindOf(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return "a number";
        case Json::value_t::string: return "a text";
        case Json::value_t::array: return "a list";
        case Json::value_t::object: return "an object";
        default: return "an unsupported value";
    }
}

FieldVisitor::Json FieldVisitor::FloatJson(float f, const std::string& where) {
    // JSON has no notation for infinity or NaN, so these are refused here.
    if (!std::isfinite(f)) Fail(where, "cannot store the non-finite number " + std::to_string(f));
    // Whole values are stored as integers, so 2.0f prints as 2. The bound keeps the cast well
    // inside the range of int64.
    if (f == std::trunc(f) && std::abs(f) < 1e15f) return Json(static_cast<std::int64_t>(f));
    char buf[32];
    // Gives the shortest text that identifies the float: 0.1f becomes "0.1", while widening it
    // directly to double would print 0.10000000149011612.
    auto res = std::to_chars(buf, buf + sizeof buf, f);
    *res.ptr = '\0';
    // The double nearest to the float's shortest text prints as that text.
    return Json(std::strtod(buf, nullptr));
}

double FieldVisitor::Number(const Json& in, const std::string& where) {
    if (!in.is_number()) Fail(where, "expected a number, found " + KindOf(in));
    return in.get<double>();
}

// The lower bound is signed and the upper one unsigned, so one function serves both int64 and
// uint64 fields.
std::int64_t FieldVisitor::Integer(const Json& in, std::int64_t lo, std::uint64_t hi, const std::string& where) {
    auto range = [&] { return " out of range [" + std::to_string(lo) + ", " + std::to_string(hi) + "]"; };
    // Must come first, because is_number_integer is also true for unsigned numbers.
    if (in.is_number_unsigned()) {
        auto u = in.get<std::uint64_t>();
        if (u > hi) Fail(where, std::to_string(u) + range());
        // A value above the int64 maximum comes back as a negative number with the same bits; the
        // caller's cast to uint64 restores it.
        return static_cast<std::int64_t>(u);
    }
    if (in.is_number_integer()) {
        auto i = in.get<std::int64_t>();
        if (i < lo || (i >= 0 && static_cast<std::uint64_t>(i) > hi)) Fail(where, std::to_string(i) + range());
        return i;
    }
    if (in.is_number_float()) {
        double d = in.get<double>();
        // A number written with a fraction part passes if it is whole: 3.0 loads as 3, 2.5 is
        // refused.
        if (d != std::trunc(d)) Fail(where, "expected a whole number, found " + in.dump());
        if (d < static_cast<double>(lo) || d > static_cast<double>(hi)) Fail(where, in.dump() + range());
        return static_cast<std::int64_t>(d);
    }
    Fail(where, "expected a whole number, found " + KindOf(in));
}

void FieldVisitor::Numbers(const Json& in, float* out, std::size_t n, std::size_t optionalLast, const std::string& where) {
    // With n = 3 and optionalLast = 1, lists of two or three numbers pass. Entries that are left
    // out stay untouched in `out`, so the caller must fill them beforehand.
    if (!in.is_array() || in.size() > n || in.size() < n - optionalLast) {
        Fail(where, "expected a list of " + std::to_string(n) + " numbers, found " +
                        (in.is_array() ? "a list of " + std::to_string(in.size()) : KindOf(in)));
    }
    for (std::size_t i = 0; i < in.size(); ++i) {
        double d = Number(in[i], where + "[" + std::to_string(i) + "]");
        if (std::abs(d) > static_cast<double>(std::numeric_limits<float>::max())) Fail(where, "number out of range");
        out[i] = static_cast<float>(d);
    }
}

FieldVisitor::Json FieldVisitor::Array(const float* v, std::size_t n, const std::string& where) {
    Json a = Json::array();
    for (std::size_t i = 0; i < n; ++i) a.push_back(FloatJson(v[i], where));
    return a;
}

Color FieldVisitor::ParseColor(const Json& in, const std::string& where) {
    if (in.is_string()) {
        // "#RRGGBB" or "#RRGGBBAA"
        const std::string& s = in.get_ref<const std::string&>();
        auto hex = [&](std::size_t at) -> float {
            unsigned v = 0;
            auto res = std::from_chars(s.data() + at, s.data() + at + 2, v, 16);
            // The end pointer is compared too, since "4G" would otherwise parse as 4 and stop
            // after one digit.
            if (res.ec != std::errc() || res.ptr != s.data() + at + 2) Fail(where, "bad colour '" + s + "'");
            return static_cast<float>(v) / 255.0f;
        };
        // The length is checked before hex runs, which keeps its reads inside the text.
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') Fail(where, "bad colour '" + s + "', expected #RRGGBB or #RRGGBBAA");
        // "#FF8000" gives 1, 128/255 (about 0.502), 0 and an alpha of 1.
        return {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
    }
    // A list of three numbers leaves alpha at the 1 set here.
    float v[4] = {1, 1, 1, 1};
    Numbers(in, v, 4, 1, where);
    return {v[0], v[1], v[2], v[3]};
}

}  // namespace engine
