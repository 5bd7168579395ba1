#pragma once

#include <string>
#include <vector>

namespace engine {

// One line of an automation script, parsed.
struct AutomationCommand {
    enum class Op {
        WaitFrames,
        WaitSeconds,
        WaitRealSeconds,
        Click,
        Hover,
        Tap,        // a finger lands and lifts at the node's centre
        ClickLink,  // moves onto link N (0 first) of a text and clicks it
        Drag,
        Press,
        Release,
        Type,
        ExpectActive,
        ExpectInactive,
        ExpectShown,
        ExpectHidden,
        ExpectText,
        ExpectTextContains,
        ExpectLog,
        Dump,
        Screenshot,
    };

    Op op = Op::WaitFrames;
    int line = 0;                   // 1-based line in the script
    std::string name;               // the command word as written
    std::vector<std::string> args;  // node paths, action names, texts, file names
    double number = 0;              // frames or seconds of a wait
};

}  // namespace engine
