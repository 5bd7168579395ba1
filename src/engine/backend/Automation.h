#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/backend/AutomationScript.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"

namespace engine {

class App;
class Node;
class Scene;

// Runs an automation script against a running app through the real input path: pointer events
// and actions go into the scene's Input, which routes them through the event system on the next
// frame, so a node covered by an overlay does not get the click. Commands run after each frame;
// a command that gives input lets one frame run before the next command, so that what the input
// caused can be expected at once. When the script ends the app quits with 0; a failed
// expectation or step prints what was expected and what was found and quits with 1.
class Automation {
public:
    explicit Automation(AutomationScript script);
    Automation(AutomationScript script, std::ostream& out, std::ostream& err);
    ~Automation();
    Automation(const Automation&) = delete;
    Automation& operator=(const Automation&) = delete;

    // Becomes the app's after-frame step.
    void Attach(App& app);
    // Runs the commands that are due (the after-frame step).
    void AfterFrame(App& app);

    bool Finished() const { return finished_; }
    bool Failed() const { return failed_; }
    // The line of the command running or waiting (0 once the script has ended).
    int CurrentLine() const;
    // 0 when the script ran to its end, 1 otherwise. A script stopped early (frame limit,
    // window closed, the program quit) counts as failed; Interrupted says so.
    int ExitCode() const { return finished_ && !failed_ ? 0 : 1; }
    // Reports a script that has not finished; call after the app stopped.
    void Interrupted(const std::string& why);

    // Frames a drag takes from press to release.
    static constexpr int kDragFrames = 8;

private:
    // True when the command is done; false: call again after the next frame.
    using Pending = std::function<bool(App&)>;

    void Run(const AutomationCommand& cmd, App& app);
    void Fail(const AutomationCommand& cmd, const std::string& message);
    Ref<Node> Require(const AutomationCommand& cmd, App& app, const std::string& path, bool mustBeActive);
    Ref<Node> Walk(const AutomationCommand& cmd, Scene& scene, const std::string& path);
    Vec2 CentreOf(const Node& node) const;
    void Dump(const Node& node, int depth) const;
    static std::string TextOf(const Node& node, bool& has);

    AutomationScript script_;
    std::ostream& out_;
    std::ostream& err_;
    std::size_t next_ = 0;
    std::size_t current_ = 0;  // the command running or waiting
    Pending pending_;
    bool finished_ = false;
    bool failed_ = false;
    std::vector<std::string> logLines_;
    int logListener_ = 0;
};

}  // namespace engine
