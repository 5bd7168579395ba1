#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Ref.h"

namespace engine {

class Node;

// Keyframed properties of nodes below an animated object, and events that call named methods
// of its components. Loaded from "*.anim.json":
//
//   {"length": 3, "loop": false,
//    "tracks": [{"path": "Logo", "property": "anchoredPosition",
//                "keys": [{"time": 0, "value": [0, -40]}, {"time": 1, "value": [0, 0]}]}],
//    "events": [{"time": 0.5, "method": "PlaySound", "argument": "magic"}]}
//
// Paths are relative to the animated object ("" is the object itself). Properties and their
// values: "anchoredPosition" [x, y], "localScale" [x, y, z], "localRotation" (Euler degrees)
// [x, y, z], "color" [r, g, b, a] and "alpha" (of the node's graphic, or its sprite renderer),
// "canvasGroupAlpha", "active" (true or false, held until the next key). Values between keys
// are linear; before the first and after the last key they hold. Events are sorted by time.
class AnimationClip : public Asset {
public:
    enum class Property { AnchoredPosition, LocalScale, LocalRotation, Color, Alpha, CanvasGroupAlpha, Active };
    struct Key {
        float time = 0;
        std::array<float, 4> value{};
    };
    struct Track {
        std::string path;
        Property property = Property::Alpha;
        std::vector<Key> keys;  // by time
    };
    struct Event {
        float time = 0;
        std::string method;
        std::optional<std::string> argument;
    };

    AssetKind Kind() const override { return AssetKind::Other; }

    // Throws std::runtime_error naming `source` and what is wrong.
    static Ref<AnimationClip> Parse(const std::string& text, const std::string& source);

    float Length() const { return length_; }
    bool Loop() const { return loop_; }
    const std::vector<Track>& Tracks() const { return tracks_; }
    const std::vector<Event>& Events() const { return events_; }

    // The track's value at a time.
    static std::array<float, 4> Sample(const Track& track, float time);
    // Sets the track's property on the node to its value at that time; false when the node
    // lacks the component the property belongs to.
    static bool Apply(const Track& track, float time, Node& node);
    // How many numbers a value of the property has.
    static int Arity(Property p);
    static const char* NameOf(Property p);

    // For clips made in code; events are kept sorted by time, keys must come in time order.
    void SetLength(float length) { length_ = length; }
    void SetLoop(bool loop) { loop_ = loop; }
    void AddTrack(Track track);
    void AddEvent(Event event);

private:
    float length_ = 0;
    bool loop_ = false;
    std::vector<Track> tracks_;
    std::vector<Event> events_;
};

}  // namespace engine
