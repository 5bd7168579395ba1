/*
 * Loads keyframe clips from JSON and applies their tracks to nodes. Parse checks the document
 * through Reader, stopping at the first error with the source in the message, and fills tracks,
 * events, length and loop flag. Keys within a track stay in time order, which the binary search in
 * Sample depends on, and events are kept sorted as they are added. Apply samples one track at a
 * given time and hands the value to the node or to one of its components. Clips reach the asset
 * system through a loader registered during static initialization.
 */
#include "engine/media/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/assets/AssetLoaders.h"
#include "engine/core/Node.h"
#include "engine/json/JsonNode.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

// Parse searches this table by name and NameOf by property. A new property needs an entry here as
// well as cases in Arity and Apply.
constexpr std::pair<AnimationClip::Property, const char*> kProperties[] = {
    {AnimationClip::Property::AnchoredPosition, "anchoredPosition"},
    {AnimationClip::Property::LocalScale, "localScale"},
    {AnimationClip::Property::LocalRotation, "localRotation"},
    {AnimationClip::Property::Color, "color"},
    {AnimationClip::Property::Alpha, "alpha"},
    {AnimationClip::Property::CanvasGroupAlpha, "canvasGroupAlpha"},
    {AnimationClip::Property::Active, "active"},
};

// Checks for the parts of a clip document, each failing through Bad. It holds source by reference,
// so that string must outlive the reader.
struct Reader {
    const std::string& source;

    [[noreturn]] void Bad(const std::string& what) const { throw std::runtime_error(source + ": " + what); }

    // An unknown member is an error, so a misspelt "lenght" is reported instead of being ignored.
    // Callers also rely on this to establish that obj is an object before they look up members.
    void Only(const Json& obj, const std::string& where, std::initializer_list<const char*> allowed) const {
        if (!obj.is_object()) Bad(where + " must be an object");
        for (auto& [key, _] : obj.items()) {
            if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; })) {
                Bad("unknown member '" + key + "' in " + where);
            }
        }
    }
    float Time(const Json& v, const std::string& where) const {
        if (!v.is_number()) Bad(where + " needs a number 'time'");
        float t = v.get<float>();
        // The test is made on the float that will be stored, after narrowing. Zero is allowed,
        // negative times are not.
        if (!std::isfinite(t) || t < 0) Bad(where + " has a time that is not a number of seconds from 0");
        return t;
    }
    // Fills the first Arity(p) slots and leaves the rest at zero, so keys have the same shape for
    // every property.
    std::array<float, 4> Value(const Json& v, AnimationClip::Property p, const std::string& where) const {
        std::array<float, 4> out{};
        int n = AnimationClip::Arity(p);
        // Must come before the n == 1 branch: Active also has arity 1 but takes a boolean, kept as
        // 1 or 0 so it fits the float slots.
        if (p == AnimationClip::Property::Active) {
            if (!v.is_boolean()) Bad(where + " needs true or false");
            out[0] = v.get<bool>() ? 1.0f : 0.0f;
            return out;
        }
        if (n == 1) {
            if (!v.is_number()) Bad(where + " needs a number");
            out[0] = v.get<float>();
        } else {
            if (!v.is_array() || static_cast<int>(v.size()) != n) Bad(where + " needs a list of " + std::to_string(n) + " numbers");
            for (int i = 0; i < n; ++i) {
                if (!v[static_cast<std::size_t>(i)].is_number()) Bad(where + " needs a list of " + std::to_string(n) + " numbers");
                out[static_cast<std::size_t>(i)] = v[static_cast<std::size_t>(i)].get<float>();
            }
        }
        // Unused slots are zero and pass, so the loop needs no count.
        for (float f : out) {
            if (!std::isfinite(f)) Bad(where + " holds a number out of range");
        }
        return out;
    }
};

std::vector<Ref<Asset>> LoadClip(const AssetSource& src) {
    auto clip = AnimationClip::Parse(src.bytes, src.file.string());
    clip->SetName(src.name);
    return {clip};
}

// The comma expression runs Register for its effect and then yields true, which gives the constant
// its value.
const bool registered = (AssetLoaders::Register({"AnimationClip", {".anim.json"}, LoadClip}), true);

}  // namespace

// The number of leading slots of a key's value that a property uses. Value demands exactly this
// many numbers, so a colour given as [1, 1, 1] is refused for lack of its fourth.
int AnimationClip::Arity(Property p) {
    switch (p) {
        case Property::AnchoredPosition: return 2;
        case Property::LocalScale:
        case Property::LocalRotation: return 3;
        case Property::Color: return 4;
        case Property::Alpha:
        case Property::CanvasGroupAlpha:
        case Property::Active: return 1;
    }
    return 1;
}

const char* AnimationClip::NameOf(Property p) {
    for (auto& [prop, name] : kProperties) {
        if (prop == p) return name;
    }
    return "?";
}

// Equal neighbouring times are accepted and make the value jump at that moment. A track out of
// order throws before tracks_ changes. length_ is left alone, even when the new keys run past it.
void AnimationClip::AddTrack(Track track) {
    for (std::size_t i = 1; i < track.keys.size(); ++i) {
        if (track.keys[i].time < track.keys[i - 1].time) {
            throw std::invalid_argument("keys of '" + track.path + "' " + NameOf(track.property) + " are not in time order");
        }
    }
    tracks_.push_back(std::move(track));
}

void AnimationClip::AddEvent(Event event) {
    // upper_bound places the event behind those with the same time, so simultaneous events keep
    // the order in which they were added.
    auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                               [](float t, const Event& e) { return t < e.time; });
    events_.insert(at, std::move(event));
}

// The clip is returned only after the whole document has passed; an exception on the way discards
// the partly filled one. Along the way, last collects the latest time of any key or event, for the
// length check at the end.
Ref<AnimationClip> AnimationClip::Parse(const std::string& text, const std::string& source) {
    (void)registered;
    Reader r{source};
    Json doc = JsonNode::ParseTree(text, source);
    r.Only(doc, "the clip", {"length", "loop", "tracks", "events"});
    auto clip = MakeRef<AnimationClip>();
    float last = 0;
    if (doc.contains("tracks")) {
        const Json& list = doc["tracks"];
        if (!list.is_array()) r.Bad("'tracks' must be a list");
        for (std::size_t i = 0; i < list.size(); ++i) {
            std::string where = "track " + std::to_string(i);
            const Json& t = list[i];
            r.Only(t, where, {"path", "property", "keys"});
            Track track;
            if (t.contains("path")) {
                if (!t["path"].is_string()) r.Bad(where + " 'path' must be a text");
                track.path = t["path"].get<std::string>();
            }
            if (!t.contains("property") || !t["property"].is_string()) r.Bad(where + " needs a text 'property'");
            std::string prop = t["property"].get<std::string>();
            // Names must match exactly, including upper and lower case.
            auto found = std::find_if(std::begin(kProperties), std::end(kProperties), [&](const auto& p) { return prop == p.second; });
            if (found == std::end(kProperties)) r.Bad(where + " animates an unknown property '" + prop + "'");
            track.property = found->first;
            // An empty list is refused too, so a parsed track has at least one key to sample.
            if (!t.contains("keys") || !t["keys"].is_array() || t["keys"].empty()) r.Bad(where + " needs a list of keys");
            for (std::size_t k = 0; k < t["keys"].size(); ++k) {
                std::string kw = where + " key " + std::to_string(k);
                const Json& key = t["keys"][k];
                r.Only(key, kw, {"time", "value"});
                Key out;
                // A missing time is passed on as a null value, which Time rejects with the same
                // message as a time of the wrong type.
                out.time = r.Time(key.contains("time") ? key["time"] : Json(), kw);
                if (!key.contains("value")) r.Bad(kw + " needs a 'value'");
                out.value = r.Value(key["value"], track.property, kw);
                // The same order rule as in AddTrack, checked here so that the message can name
                // the key. The track is therefore pushed directly further down.
                if (!track.keys.empty() && out.time < track.keys.back().time) r.Bad(kw + " comes before the key above it");
                last = std::max(last, out.time);
                track.keys.push_back(out);
            }
            clip->tracks_.push_back(std::move(track));
        }
    }
    if (doc.contains("events")) {
        const Json& list = doc["events"];
        if (!list.is_array()) r.Bad("'events' must be a list");
        for (std::size_t i = 0; i < list.size(); ++i) {
            std::string where = "event " + std::to_string(i);
            const Json& e = list[i];
            r.Only(e, where, {"time", "method", "argument"});
            Event out;
            out.time = r.Time(e.contains("time") ? e["time"] : Json(), where);
            // The order of the tests matters: the text is fetched only once the member is known to
            // exist and to be a string.
            if (!e.contains("method") || !e["method"].is_string() || e["method"].get<std::string>().empty()) {
                r.Bad(where + " needs the name of a 'method'");
            }
            out.method = e["method"].get<std::string>();
            if (e.contains("argument")) {
                if (!e["argument"].is_string()) r.Bad(where + " 'argument' must be a text");
                out.argument = e["argument"].get<std::string>();
            }
            last = std::max(last, out.time);
            // Events may stand in any order in the document, since AddEvent sorts them in.
            clip->AddEvent(std::move(out));
        }
    }
    // Without a "length" the clip ends at its last key or event. A given length may be longer but
    // not shorter: with the last key at 2, a length of 3 is kept and 1.5 is refused.
    clip->length_ = last;
    if (doc.contains("length")) {
        if (!doc["length"].is_number()) r.Bad("'length' must be a number");
        float length = doc["length"].get<float>();
        if (!std::isfinite(length) || length < last) r.Bad("'length' must reach the last key and event");
        clip->length_ = length;
    }
    if (doc.contains("loop")) {
        if (!doc["loop"].is_boolean()) r.Bad("'loop' must be true or false");
        clip->loop_ = doc["loop"].get<bool>();
    }
    return clip;
}

// Times outside the keys give the first or last value, and a track without keys gives zeros. The
// time is not wrapped here, whatever the clip's loop flag says.
std::array<float, 4> AnimationClip::Sample(const Track& track, float time) {
    const auto& keys = track.keys;
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The two returns above leave a time strictly between the first and last key, so next is
    // neither begin nor end and has a key before it. Where inner keys share a time, the last of
    // them becomes a.
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    // Active holds its earlier value until the next key instead of blending. The time comparison
    // keeps the divisor below positive.
    if (track.property == Property::Active || b.time <= a.time) return a.value;
    // With keys at 1 and 3 holding 10 and 20, time 1.5 gives f = 0.25 and a value of 12.5.
    float f = (time - a.time) / (b.time - a.time);
    std::array<float, 4> out{};
    // Angles are blended as plain numbers: halfway from 350 to 10 is 180, not 0.
    for (std::size_t i = 0; i < 4; ++i) out[i] = a.value[i] + (b.value[i] - a.value[i]) * f;
    return out;
}

// Returns false when the node lacks the component the property needs, and then changes nothing.
bool AnimationClip::Apply(const Track& track, float time, Node& node) {
    auto v = Sample(track, time);
    switch (track.property) {
        case Property::AnchoredPosition: node.SetAnchoredPosition({v[0], v[1]}); return true;
        case Property::LocalScale: node.SetLocalScale({v[0], v[1], v[2]}); return true;
        case Property::LocalRotation: node.SetLocalEulerAngles({v[0], v[1], v[2]}); return true;
        case Property::Active: {
            bool active = v[0] >= 0.5f;
            // SetActive is called only on a real change, not at every sample.
            if (node.ActiveSelf() != active) node.SetActive(active);
            return true;
        }
        case Property::CanvasGroupAlpha: {
            auto group = node.GetComponent<CanvasGroup>();
            if (!group) return false;
            group->alpha = v[0];
            return true;
        }
        case Property::Color:
        case Property::Alpha: {
            bool colour = track.property == Property::Color;
            // A Graphic takes precedence; a SpriteRenderer on the same node is then left
            // unchanged. Alpha tracks carry their value in the first slot, while colour tracks
            // have alpha in the fourth.
            if (auto g = node.GetComponent<Graphic>()) {
                if (colour) g->SetColor({v[0], v[1], v[2], v[3]});
                else g->SetAlpha(v[0]);
                return true;
            }
            if (auto sr = node.GetComponent<SpriteRenderer>()) {
                if (colour) sr->SetColor({v[0], v[1], v[2], v[3]});
                else sr->SetAlpha(v[0]);
                return true;
            }
            return false;
        }
    }
    return false;
}

}  // namespace engine
