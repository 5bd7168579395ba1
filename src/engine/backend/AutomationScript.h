#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/backend/AutomationCommand.h"

namespace engine {

// An automation script: one command per line, words separated by blanks; blank lines and lines
// starting with "#" are skipped. A word in double quotes may hold blanks and the escapes
// backslash-quote, backslash-backslash, backslash-n and backslash-t. A trailing TEXT takes the
// rest of the line as written, or one quoted word ("" is the empty text).
//
//   wait-frames N                 run N frames
//   wait-seconds S                wait S seconds of game time
//   wait-real-seconds S           wait S seconds of real time
//   click PATH                    press and release the pointer at the centre of the node
//   hover PATH                    move the pointer to the centre of the node
//   tap PATH                      a finger lands and lifts at the centre of the node
//   click-link PATH N             move the pointer onto link N (0 first) of the node's text
//                                 and click there
//   drag FROM TO                  press at FROM, move over a few frames, release at TO
//   press ACTION / release ACTION hold or let go a named input action (one that a key is
//                                 bound to, KeyMap::Default)
//   type PATH TEXT                click the input field, then type TEXT into it
//   expect-active PATH            the node's own active flag is on (its parents may be off)
//   expect-inactive PATH          ... is off
//   expect-shown PATH             the node and all its parents are active: it is in the
//                                 picture (unless it is transparent or covered)
//   expect-hidden PATH            ... the node or one of its parents is inactive
//   expect-text PATH TEXT         the node's text is exactly TEXT
//   expect-text-contains PATH TEXT
//   expect-log TEXT               a log line since the script began contains TEXT
//   dump [PATH]                   print the tree (names, active flags, texts) to standard output
//   screenshot FILE               write a picture of the current frame (.png, .jpg or .jpeg)
//
// PATH is "Root/Child/...", the first name being a root of the scene. A run stops after
// kFrameLimit frames unless told otherwise; no single wait may be longer (wait-frames up to
// kFrameLimit, the second waits up to kFrameLimit / 60 seconds).
class AutomationScript {
public:
    // An hour of 60 Hz frames.
    static constexpr int kFrameLimit = 216'000;

    // Throws AutomationError naming source and the line.
    static AutomationScript Parse(std::string_view text, std::string source);
    // Throws AutomationError when the file cannot be read (a folder, or over 1 MiB: an endless
    // device) or does not parse.
    static AutomationScript Load(const std::string& file);

    const std::string& Source() const { return source_; }
    const std::vector<AutomationCommand>& Commands() const { return commands_; }

private:
    std::string source_;
    std::vector<AutomationCommand> commands_;
};

}  // namespace engine
