#pragma once

#include <string>

// The editor data of a frame animation component, as stored in a scene file: an animation
// "Walk" (the one under test) beside another one, and the start name and delay.
struct AniSetup {
    int frameRate = 10;
    bool loop = false;
    float delay = 0;
    bool destroyOnOver = true;  // the world sprite animation only
    std::string start = "Walk";
    std::string sprites = R"("Imgs/f0", "Imgs/f1", "Imgs/f2")";
};

// The members "Animations", "StartAnimation" and "StartDelay" of the component's fields.
inline std::string AnimationFields(const AniSetup& s) {
    return R"("Animations": {"_keys": [
            {"_key": "Other", "_value": {"FrameRate": 1, "IsLoop": true, "Sprites": ["Imgs/own"]}},
            {"_key": "Walk", "_value": {"FrameRate": )" +
           std::to_string(s.frameRate) + R"(, "IsLoop": )" + (s.loop ? "true" : "false") + R"(, "Sprites": [)" +
           s.sprites + R"(]}},
            {"_key": "Walk", "_value": {"FrameRate": 1, "IsLoop": true, "Sprites": ["Imgs/own"]}}]},
          "StartAnimation": ")" +
           s.start + R"(", "StartDelay": )" + std::to_string(s.delay);
}
