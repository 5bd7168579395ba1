/*
 * Checks that a JSON node is an object and corrects single numbers inside a copy of it. A caller
 * takes the copy from ObjectOf, passes it through Bring once per limited member, then hands it to
 * Read.
 */
#include "game/data/ZDataRange.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/json/JsonNumber.h"
#include "engine/json/RecordFormatError.h"

namespace game {

engine::Json ZDataRange::ObjectOf(const engine::JsonNode& node, std::string_view source) {
    if (!node.IsObject()) {
        throw engine::RecordFormatError(std::string(source) + ": holds no record (" +
                                        engine::JsonNode::KindName(node.GetKind()) + " instead of an object)");
    }
    return node.Raw();
}

void ZDataRange::Bring(engine::Json& object, const char* key, double lo, double hi, bool integral,
                       std::optional<double> fallback, std::string_view source) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_number()) return;
    const engine::Json original = *it;
    double v = it->get<double>();
    if (integral && std::isfinite(v)) v = std::trunc(v);
    // Only the comparison uses the truncated value: with bounds 0 to 6, 6.9 counts as 6 and stays
    // 6.9 in the object.
    if (v >= lo && v <= hi) return;
    // NaN fails both comparisons above and so lands here; without a fallback it becomes the lower
    // bound.
    double fixed = fallback ? *fallback : (std::isnan(v) || v < lo ? lo : hi);
    if (integral) *it = static_cast<std::int64_t>(fixed);
    else *it = fixed;
    engine::Log::Warning(std::string(source) + ": \"" + key + "\" " + original.dump() + " is outside " +
                         engine::JsonNumber::FormatInvariant(lo) + " to " + engine::JsonNumber::FormatInvariant(hi) +
                         "; " + it->dump() + " is used");
}

}  // namespace game
