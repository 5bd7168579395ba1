#pragma once

#include <string>

namespace engine {

// What a state behaviour is told about the state that runs.
struct AnimatorStateInfo {
    std::string name;
    // 0 when the state begins, 1 at the end of its first pass, growing past 1 while it stays.
    float normalizedTime = 0;
    float length = 0;  // seconds of one pass
    bool loop = false;
};

}  // namespace engine
