/*
 * Steps an automation script through the app's after-frame hook. AfterFrame hands the next command
 * to Run, which either finishes at once, leaves a pending_ check to be asked again after later
 * frames, or calls Fail. Nodes are looked up by path through Require and Walk, and CentreOf turns
 * a node into the screen point that the input gets. The hook keeps a pointer to this object, so
 * the app must not run frames after it is destroyed.
 */
#include "engine/backend/Automation.h"

#include <iostream>
#include <memory>

#include "engine/backend/App.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/BoxCollider2D.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

using Op = AutomationCommand::Op;

// Puts a text in quotes on one line: quotes and backslashes get a backslash, and newlines and tabs
// are spelled out, so that they do not break up a failure message or a dump line.
std::string Quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else out += c;
    }
    return out + "\"";
}

std::string Join(const std::vector<Ref<Node>>& nodes) {
    std::string out;
    for (auto& n : nodes) {
        if (!n) continue;
        if (!out.empty()) out += ", ";
        out += n->Name();
    }
    return out.empty() ? "none" : out;
}

// Waits until the frame count reaches a target.
std::function<bool(App&)> UntilFrame(std::int64_t frame) {
    return [frame](App& app) { return app.FramesRun() >= frame; };
}

}  // namespace

Automation::Automation(AutomationScript script) : Automation(std::move(script), std::cout, std::cerr) {}

Automation::Automation(AutomationScript script, std::ostream& out, std::ostream& err)
    : script_(std::move(script)), out_(out), err_(err) {
    // Listens from construction, so lines logged before the first command can be expected too. The
    // listener holds this, which is why the destructor removes it.
    logListener_ = Log::AddListener([this](LogLevel, const std::string& line) { logLines_.push_back(line); });
}

Automation::~Automation() { Log::RemoveListener(logListener_); }

void Automation::Attach(App& app) {
    app.SetAfterFrame([this](App& a) { AfterFrame(a); });
}

int Automation::CurrentLine() const {
    const auto& cmds = script_.Commands();
    return current_ < cmds.size() ? cmds[current_].line : 0;
}

void Automation::Interrupted(const std::string& why) {
    if (finished_) return;
    finished_ = true;
    failed_ = true;
    err_ << script_.Source() << ":" << CurrentLine() << ": the script did not finish: " << why << "\n";
}

// Does not throw, so the caller still has to leave its command by itself. Setting finished_ ends
// the loop in AfterFrame, which then quits with 1.
void Automation::Fail(const AutomationCommand& cmd, const std::string& message) {
    failed_ = true;
    finished_ = true;
    pending_ = nullptr;
    std::string args;
    for (auto& a : cmd.args) args += " " + a;
    err_ << script_.Source() << ":" << cmd.line << ": " << cmd.name << args << ": " << message << "\n";
}

void Automation::AfterFrame(App& app) {
    const auto& cmds = script_.Commands();
    // Commands that leave no pending_ check run one after another in the same pass, so several
    // expectations in a row look at the same frame.
    while (!finished_) {
        if (pending_) {
            const AutomationCommand& cmd = cmds[current_];
            bool done = false;
            try {
                done = pending_(app);
            } catch (const std::exception& e) {
                Fail(cmd, e.what());
                break;
            }
            if (!done) return;
            pending_ = nullptr;
        }
        if (next_ >= cmds.size()) {
            finished_ = true;
            current_ = next_;
            out_ << script_.Source() << ": passed (" << cmds.size() << " commands, " << app.FramesRun() << " frames)\n";
            break;
        }
        current_ = next_++;
        const AutomationCommand& cmd = cmds[current_];
        try {
            Run(cmd, app);
        } catch (const std::exception& e) {
            Fail(cmd, e.what());
        }
    }
    app.Quit(ExitCode());
}

Ref<Node> Automation::Require(const AutomationCommand& cmd, App& app, const std::string& path, bool mustBeActive) {
    Scene& scene = app.GetScene();
    Ref<Node> node = scene.Find(path);
    // Walk runs only when the scene finds nothing under the path as written. It adds the [N] form
    // and reports a miss itself, so an empty result from Require means that Fail has already been
    // called.
    if (!node) node = Walk(cmd, scene, path);
    if (!node) return {};
    if (mustBeActive && !node->ActiveInHierarchy()) {
        Fail(cmd, std::string("the node is not active") + (node->ActiveSelf() ? " (a parent is inactive)" : ""));
        return {};
    }
    return node;
}

Ref<Node> Automation::Walk(const AutomationCommand& cmd, Scene& scene, const std::string& path) {
    // Step by step, so that "Name[N]" can pick the N-th of several children of one name (the
    // bubbles of a chat), and a miss can say how far the path got and what was there instead.
    std::size_t start = 0;
    Ref<Node> at;
    std::string walked;
    // The <= lets an empty path or a trailing slash through as an empty name, so 'Map/' looks for
    // a child named '' and does not quietly stop at Map.
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        std::string name = part;
        std::size_t index = 0;
        std::size_t open = part.rfind('[');
        // Accepts only digits between the brackets, counted from 0. In 'Bubble[2]' open is 6 and
        // the first non-digit after it is the last character, so name is 'Bubble' and index is 2,
        // the third of them. 'Bubble[]' is too short and stays a plain name.
        if (open != std::string::npos && part.size() > open + 2 && part.back() == ']' &&
            part.find_first_not_of("0123456789", open + 1) == part.size() - 1) {
            name = part.substr(0, open);
            index = std::stoul(part.substr(open + 1, part.size() - open - 2));
        }
        Ref<Node> next;
        const auto& candidates = at ? at->Children() : scene.Roots();
        // A node literally named "Name[N]" is taken as named.
        for (auto& c : candidates) {
            if (c && c->Name() == part) {
                next = c;
                break;
            }
        }
        // Counts the children of that name passed so far. On a miss the scan has reached the end,
        // so this is the total the message gives: 'Bubble[5]' among three says 'only 3 named'.
        std::size_t seen = 0;
        for (auto& c : candidates) {
            if (next) break;
            if (c && c->Name() == name && seen++ == index) next = c;
        }
        if (!next) {
            // The command line already shows the path: say only where it breaks off.
            std::string what = name == part ? "'" + name + "'" : "'" + part + "' (only " + std::to_string(seen) + " named '" + name + "')";
            Fail(cmd, at ? "no such node: '" + walked + "' has no child " + what + "; its children: " + Join(candidates)
                         : "no such node: no root named " + what + "; the roots: " + Join(candidates));
            return {};
        }
        walked += (walked.empty() ? "" : "/") + part;
        at = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return at;
}

Vec2 Automation::CentreOf(const Node& node) const {
    // A world object (a desk of the map) is where the main camera shows its collider.
    if (!Canvas::RootOf(node)) {
        // Without a main camera a world object falls through to the rect calculation below;
        // without a collider its own position is used.
        if (auto cam = Camera::Main()) {
            Vec3 centre = node.Position();
            if (auto box = node.GetComponent<BoxCollider2D>()) centre = node.TransformPoint({box->offset.x, box->offset.y, 0});
            Vec3 screen = cam->WorldToScreenPoint(centre);
            return {screen.x, screen.y};
        }
    }
    return RectTransformUtility::ScreenCenterOf(node);
}

// has tells an empty text from no text at all. An input field is asked first, so on a node with
// both components the field's text counts.
std::string Automation::TextOf(const Node& node, bool& has) {
    has = true;
    if (auto field = node.GetComponent<InputField>()) return field->GetText();
    if (auto text = node.GetComponent<Text>()) return text->GetText();
    has = false;
    return {};
}

// Prints one node per line, two spaces deeper for each level, such as '  Title [inactive] "Hi"'
// for a child of a root, then goes on to its children in order.
void Automation::Dump(const Node& node, int depth) const {
    out_ << std::string(static_cast<std::size_t>(depth) * 2, ' ') << node.Name();
    if (!node.ActiveSelf()) out_ << " [inactive]";
    bool has = false;
    std::string text = TextOf(node, has);
    if (has) out_ << " " << Quote(text);
    out_ << "\n";
    for (auto& c : node.Children()) {
        if (c) Dump(*c, depth + 1);
    }
}

// Starts one command; AfterFrame calls it with pending_ empty. A case that leaves it empty is done
// at once, and the next command runs in the same pass.
void Automation::Run(const AutomationCommand& cmd, App& app) {
    Scene& scene = app.GetScene();
    Input& input = scene.Service<Input>();
    const std::int64_t nextFrame = app.FramesRun() + 1;
    switch (cmd.op) {
        case Op::WaitFrames:
            // At frame 10, a wait of 3 ends at frame 13. A wait of 0 is over at its first check,
            // in the same pass.
            pending_ = UntilFrame(app.FramesRun() + static_cast<std::int64_t>(cmd.number));
            break;
        case Op::WaitSeconds: {
            double until = scene.GetTime().TimeSinceStart() + cmd.number;
            // The slack of 1e-9 covers rounding in the clock: ten steps of 0.1 add up to
            // 0.9999999999999999 in double, just under 1.
            pending_ = [until](App& a) { return a.GetScene().GetTime().TimeSinceStart() >= until - 1e-9; };
            break;
        }
        case Op::WaitRealSeconds: {
            double until = scene.GetTime().RealTimeSinceStart() + cmd.number;
            pending_ = [until](App& a) { return a.GetScene().GetTime().RealTimeSinceStart() >= until - 1e-9; };
            break;
        }
        case Op::Click:
        case Op::Hover: {
            auto node = Require(cmd, app, cmd.args[0], true);
            if (!node) return;
            Vec2 p = CentreOf(*node);
            input.PointerMove(p);
            if (cmd.op == Op::Click) input.Click(p);
            pending_ = UntilFrame(nextFrame);
            break;
        }
        case Op::Tap: {
            auto node = Require(cmd, app, cmd.args[0], true);
            if (!node) return;
            input.Tap(CentreOf(*node));
            pending_ = UntilFrame(nextFrame);
            break;
        }
        case Op::ClickLink: {
            auto node = Require(cmd, app, cmd.args[0], true);
            if (!node) return;
            auto text = node->GetComponent<Text>();
            int index = static_cast<int>(cmd.number);
            Vec2 p;
            if (!text || !text->LinkScreenPoint(index, p)) {
                Fail(cmd, "node '" + cmd.args[0] + "' shows no link " + std::to_string(index));
                return;
            }
            input.PointerMove(p);
            input.Click(p);
            pending_ = UntilFrame(nextFrame);
            break;
        }
        case Op::Drag: {
            auto from = Require(cmd, app, cmd.args[0], true);
            if (!from) return;
            // Both ends are found before the pointer goes down, so a missing target does not leave
            // it pressed.
            auto to = Require(cmd, app, cmd.args[1], true);
            if (!to) return;
            Vec2 a = CentreOf(*from);
            Vec2 b = CentreOf(*to);
            input.PointerMove(a);
            input.PointerDown(a);
            // Shared because the lambda's captures are const and std::function may copy it; the
            // calls have to add to one counter.
            auto step = std::make_shared<int>(0);
            // The first call comes in the same pass as the press, and the later ones a frame
            // apart. From x 100 to 180 the pointer moves to 110, 120 and so on; the 8th call
            // reaches 180 and releases, and the 9th ends the command, so the release gets a frame
            // of its own.
            pending_ = [a, b, step](App& app2) {
                Input& in = app2.GetScene().Service<Input>();
                int i = ++*step;
                if (i <= kDragFrames) {
                    Vec2 p = Vec2::Lerp(a, b, static_cast<float>(i) / kDragFrames);
                    in.PointerMove(p);
                    if (i == kDragFrames) in.PointerUp(p);
                    return false;
                }
                return true;
            };
            break;
        }
        case Op::Press:
        case Op::Release:
            input.SetAction(cmd.args[0], cmd.op == Op::Press);
            pending_ = UntilFrame(nextFrame);
            break;
        case Op::Type: {
            auto node = Require(cmd, app, cmd.args[0], true);
            if (!node) return;
            if (!node->GetComponent<InputField>()) {
                Fail(cmd, "the node is not an input field");
                return;
            }
            Vec2 p = CentreOf(*node);
            input.PointerMove(p);
            input.Click(p);
            // The click selects the field on the next frame; the text follows a frame later.
            auto typed = std::make_shared<bool>(false);
            std::string text = cmd.args[1];
            // Traced from frame 10: the first call, in the same pass, sees 10 < 11 and waits; at
            // 11 the text goes in; at 12 the command ends, so the text has had its frame before
            // the next command looks at it.
            pending_ = [typed, text, nextFrame](App& app2) {
                if (app2.FramesRun() < nextFrame) return false;
                if (!*typed) {
                    app2.GetScene().Service<Input>().TypeText(text);
                    *typed = true;
                    return false;
                }
                return true;
            };
            break;
        }
        case Op::ExpectActive:
        case Op::ExpectInactive:
        case Op::ExpectShown:
        case Op::ExpectHidden: {
            // An inactive node is a valid answer here, but a missing one fails the command, even
            // when it is expected to be hidden or inactive.
            auto node = Require(cmd, app, cmd.args[0], false);
            if (!node) return;
            // The node's own flag, or what the player sees (the node and every parent active).
            const bool ownFlag = cmd.op == Op::ExpectActive || cmd.op == Op::ExpectInactive;
            const bool want = cmd.op == Op::ExpectActive || cmd.op == Op::ExpectShown;
            const bool is = ownFlag ? node->ActiveSelf() : node->ActiveInHierarchy();
            if (is == want) break;
            const char* wanted = ownFlag ? (want ? "active" : "inactive") : (want ? "shown" : "hidden");
            const char* found = ownFlag ? (is ? "active" : "inactive")
                              : is      ? "shown"
                              : node->ActiveSelf() ? "hidden by an inactive parent"
                                                   : "hidden (inactive itself)";
            Fail(cmd, std::string("expected the node ") + wanted + ", found it " + found);
            break;
        }
        case Op::ExpectText:
        case Op::ExpectTextContains: {
            auto node = Require(cmd, app, cmd.args[0], false);
            if (!node) return;
            bool has = false;
            std::string text = TextOf(*node, has);
            if (!has) {
                Fail(cmd, "the node has no text");
                return;
            }
            bool exact = cmd.op == Op::ExpectText;
            bool ok = exact ? text == cmd.args[1] : text.find(cmd.args[1]) != std::string::npos;
            if (!ok) {
                Fail(cmd, std::string(exact ? "expected the text " : "expected a text containing ") + Quote(cmd.args[1]) +
                              ", found " + Quote(text));
            }
            break;
        }
        case Op::ExpectLog: {
            // The search covers the lines gathered since construction and does not use them up, so
            // one line can meet several expectations.
            for (auto& line : logLines_) {
                if (line.find(cmd.args[0]) != std::string::npos) return;
            }
            std::string seen;
            std::size_t from = logLines_.size() > 5 ? logLines_.size() - 5 : 0;
            for (std::size_t i = from; i < logLines_.size(); ++i) seen += "\n  " + logLines_[i];
            Fail(cmd, "expected a log line containing " + Quote(cmd.args[0]) + ", found " +
                          (logLines_.empty() ? std::string("no log lines") : std::to_string(logLines_.size()) + " lines, the last:" + seen));
            break;
        }
        case Op::Dump:
            if (cmd.args.empty()) {
                for (auto& r : scene.Roots()) {
                    if (r) Dump(*r, 0);
                }
            } else if (auto node = Require(cmd, app, cmd.args[0], false)) {
                Dump(*node, 0);
            }
            out_.flush();
            break;
        case Op::Screenshot:
            // A false return means that the backend cannot draw; an exception from it reaches
            // AfterFrame and fails the command too.
            if (!app.GetBackend().Screenshot(scene, cmd.args[0])) {
                Fail(cmd, std::string("not written: the ") + app.GetBackend().Name() + " backend cannot draw");
            }
            break;
    }
}

}  // namespace engine
