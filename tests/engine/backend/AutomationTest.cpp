/*
 * Runs whole scripts against a small UI scene in a headless App and checks their effects, output
 * and exit codes. AutomationRun builds the scene and its Run method parses a script, attaches an
 * Automation to the App and lets the App step until the script ends or the frame limit stops it.
 * Recorder components write what reaches their nodes into one shared list, so the order of events
 * across nodes can be compared. Changes a test makes to the scene must come before Run, since the
 * script plays out inside that call.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/backend/App.h"
#include "engine/backend/Automation.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// Records the pointer events of its node and the "DFast" action, frame by frame.
class Recorder : public Component, public IPointerHandler {
public:
    // Not owned: it points at the list in AutomationRun, which several recorders share. With null
    // nothing is recorded.
    std::vector<std::string>* log = nullptr;
    unsigned HandledPointerEvents() const override { return kPointerClick | kBeginDrag | kDrag | kEndDrag | kDrop | kPointerEnter; }
    void OnPointerEntered(PointerEventData&) override { Add("enter"); }
    void OnPointerClicked(PointerEventData&) override { Add("click"); }
    void OnBeginDrag(PointerEventData&) override { Add("begindrag"); }
    void OnDrag(PointerEventData&) override { Add("drag"); }
    void OnEndDrag(PointerEventData&) override { Add("enddrag"); }
    void OnDrop(PointerEventData&) override { Add("drop"); }

protected:
    // Polls the action on each frame but records only a change, so an action held for many frames
    // gives one "hold" and one "let go".
    void OnFrame() override {
        bool held = Input::Current().IsPressed("DFast");
        if (held != held_) Add(held ? "hold" : "let go");
        held_ = held;
    }

private:
    void Add(const std::string& what) {
        // Drops a "drag" that directly follows this node's own "drag", so the list does not depend
        // on how many frames a drag takes. An event in between starts a new entry: A:drag, A:drag,
        // B:enter, A:drag is kept as A:drag, B:enter, A:drag.
        if (log && (log->empty() || log->back() != GetNode().Name() + ":drag" || what != "drag")) log->push_back(GetNode().Name() + ":" + what);
    }
    bool held_ = false;
};

// Gives the log test a line that is written while the script is running.
class Talker : public Component {
protected:
    void OnStarted() override { Log::Info("talker started"); }
};

// A canvas with a button that counts clicks into a label, two drag targets, an input field and
// an overlay (inactive unless asked) over all of it.
struct AutomationRun {
    // Declared before app so that it is destroyed after it: the recorders in the scene hold a
    // pointer to this list.
    std::vector<std::string> events;
    std::ostringstream out, err;
    std::unique_ptr<App> app;
    // What App::Run returned, or -1 before a run. Run hands back the exit code of the Automation
    // instead, so a test can check the two separately.
    int code = -1;
    int clicks = 0;

    explicit AutomationRun(int frameLimit = 1000) {
        Screen::SetSize(1920, 1080);
        AppOptions options;
        options.frames = frameLimit;
        app = std::make_unique<App>(options, std::make_unique<HeadlessBackend>());
        Scene::Batch batch(app->GetScene());
        Node::Create("EventSystem")->AddComponent<EventSystem>();
        auto canvas = Node::Create("Canvas");
        canvas->AddComponent<Canvas>();
        auto button = Box("Button", canvas.Get(), -400, 0);
        // The listener captures this, so the object must stay where it was built. It finds the
        // label by its path, which ties it to the names given below.
        button->AddComponent<Button>()->onClick.AddListener([this] {
            ++clicks;
            Scene::Current().Find("Canvas/Label")->GetComponent<Text>()->SetText("clicked " + std::to_string(clicks));
        });
        Node::Create("Label", canvas.Get())->AddComponent<Text>()->SetText("none");
        for (const char* name : {"A", "B"}) {
            // A and B are 400 apart and 200 wide, which leaves a gap of 200 between them, so a
            // drag from one to the other leaves A before it enters B.
            auto n = Box(name, canvas.Get(), name[0] == 'A' ? 0 : 400, 0);
            n->AddComponent<Recorder>()->log = &events;
        }
        auto field = Box("Field", canvas.Get(), 0, 300);
        auto text = Node::Create("Text", field.Get())->AddComponent<Text>();
        field->AddComponent<InputField>()->textComponent = text;
        // Inner keeps its own active flag while its parent is inactive, the case in which
        // expect-active and expect-shown give different answers.
        auto hidden = Node::Create("Hidden", canvas.Get());
        hidden->SetActive(false);
        Node::Create("Inner", hidden.Get());
        auto overlay = Box("Overlay", canvas.Get(), 0, 0, 1920, 1080);
        overlay->SetActive(false);
    }

    static Ref<Node> Box(const std::string& name, Node* parent, float x, float y, float w = 200, float h = 100) {
        auto n = Node::Create(name, parent);
        n->SetAnchoredPosition({x, y});
        n->SetSizeDelta({w, h});
        n->AddComponent<Image>();
        return n;
    }

    // The Automation lives on the stack here, so it covers the whole of App::Run. If the App stops
    // first, for example at frame 100 of a 5000 frame wait, the script has not finished and
    // Interrupted reports it before the exit code is read.
    int Run(const std::string& text) {
        Automation automation(AutomationScript::Parse(text, "t.e2e"), out, err);
        automation.Attach(*app);
        code = app->Run();
        if (!automation.Finished()) automation.Interrupted("the frame limit was reached");
        return automation.ExitCode();
    }
};

}  // namespace

TEST(AutomationTest, ClicksGoThroughTheEventSystemAndAnOverlayBlocksThem) {
    AutomationRun run;
    EXPECT_EQ(run.Run("click Canvas/Button\n"
                      "expect-text Canvas/Label clicked 1\n"
                      "click Canvas/A\n"
                      "hover Canvas/B\n"),
              0)
        << run.err.str();
    EXPECT_EQ(run.code, 0);
    EXPECT_NE(run.out.str().find("t.e2e: passed (4 commands"), std::string::npos);
    // The button has no Recorder, so its click leaves no entry. The click on A enters the node
    // first, and the hover over B enters without clicking.
    EXPECT_EQ(run.events, (std::vector<std::string>{"A:enter", "A:click", "B:enter"}));

    AutomationRun blocked;
    blocked.app->GetScene().Find("Canvas/Overlay")->SetActive(true);
    EXPECT_EQ(blocked.Run("click Canvas/Button\nexpect-text Canvas/Label clicked 1\n"), 1);
    EXPECT_EQ(blocked.code, 1);
    EXPECT_EQ(blocked.clicks, 0);
    EXPECT_EQ(blocked.err.str(), "t.e2e:2: expect-text Canvas/Label clicked 1: expected the text \"clicked 1\", found \"none\"\n");
}

TEST(AutomationTest, DragPressTypeAndWaits) {
    AutomationRun run;
    EXPECT_EQ(run.Run("drag Canvas/A Canvas/B\n"
                      "press DFast\n"
                      "wait-frames 3\n"
                      "release DFast\n"
                      "type Canvas/Field héllo\n"
                      "expect-text Canvas/Field héllo\n"
                      "expect-text-contains Canvas/Field/Text éll\n"
                      "wait-seconds 0.5\n"
                      "wait-real-seconds 0.25\n"),
              0)
        << run.err.str();
    // "A:drag" appears twice because entering B comes between the two. Both recorders report the
    // action, since it is input state and does not belong to a node.
    EXPECT_EQ(run.events, (std::vector<std::string>{"A:enter", "A:begindrag", "A:drag", "B:enter", "A:drag", "B:drop",
                                                     "A:enddrag", "A:hold", "B:hold", "A:let go", "B:let go"}));
    // The script starts after the first frame; a drag takes its frames and one more, each other
    // input command one frame (typing two), the waits their time at 60 frames a second.
    std::int64_t want = 1 + (Automation::kDragFrames + 1) + 1 + 3 + 1 + 2 + 30 + 15;
    // The sum comes to kDragFrames + 54, of which 30 and 15 are the waits of 0.5 and 0.25 seconds
    // at 60 frames a second. The expect commands add nothing. The margin of 2 allows for rounding
    // in the waits.
    EXPECT_NEAR(static_cast<double>(run.app->FramesRun()), static_cast<double>(want), 2);
}

TEST(AutomationTest, FailuresSayWhatWasExpectedAndWhatWasFound) {
    struct Case {
        std::string script;
        std::string error;
    };
    testing_support::TempDir dir;
    // Each error is the complete error output. The node messages list the real children or roots
    // in creation order, so adding or renaming a node in AutomationRun changes the text wanted
    // here.
    const std::vector<Case> cases = {
        {"click Canvas/Nope", "t.e2e:1: click Canvas/Nope: no such node: 'Canvas' has no child 'Nope'; its children: "
                              "Button, Label, A, B, Field, Hidden, Overlay\n"},
        {"hover Stage/X", "t.e2e:1: hover Stage/X: no such node: no root named 'Stage'; the roots: EventSystem, Canvas\n"},
        {"click Canvas/Hidden", "t.e2e:1: click Canvas/Hidden: the node is not active\n"},
        {"click Canvas/Hidden/Inner", "t.e2e:1: click Canvas/Hidden/Inner: the node is not active (a parent is inactive)\n"},
        {"expect-active Canvas/Hidden", "t.e2e:1: expect-active Canvas/Hidden: expected the node active, found it inactive\n"},
        {"expect-inactive Canvas", "t.e2e:1: expect-inactive Canvas: expected the node inactive, found it active\n"},
        // The node's own flag, or what the player sees: a node under an inactive parent is
        // active and hidden at once.
        {"expect-active Canvas/Hidden/Inner\nexpect-hidden Canvas/Hidden/Inner\nexpect-shown Canvas/Hidden/Inner",
         "t.e2e:3: expect-shown Canvas/Hidden/Inner: expected the node shown, found it hidden by an inactive parent\n"},
        {"expect-hidden Canvas/Hidden\nexpect-shown Canvas/Hidden", "t.e2e:2: expect-shown Canvas/Hidden: expected the node shown, found it hidden (inactive itself)\n"},
        {"expect-shown Canvas/Label\nexpect-hidden Canvas/Label", "t.e2e:2: expect-hidden Canvas/Label: expected the node hidden, found it shown\n"},
        {"expect-text Canvas/A x", "t.e2e:1: expect-text Canvas/A x: the node has no text\n"},
        {"expect-text-contains Canvas/Label xyz", "t.e2e:1: expect-text-contains Canvas/Label xyz: expected a text containing \"xyz\", found \"none\"\n"},
        {"type Canvas/A hi", "t.e2e:1: type Canvas/A hi: the node is not an input field\n"},
        {"wait-frames 1\nexpect-log never", "t.e2e:2: expect-log never: expected a log line containing \"never\", found no log lines\n"},
        // A picture that cannot be written says why, not that the backend cannot draw.
        {"screenshot " + dir.File("no/such/dir/x.png"), "t.e2e:1: screenshot " + dir.File("no/such/dir/x.png") +
                                                             ": not written: there is no folder " + dir.File("no/such/dir") + "\n"},
        {"wait-frames 5000", "t.e2e:1: the script did not finish: the frame limit was reached\n"},
    };
    testing_support::LogCapture quiet;
    for (auto& c : cases) {
        // The limit of 100 frames cuts off the 5000 frame wait, while the other scripts fail long
        // before it.
        AutomationRun run(100);
        // The added line would fail too if it were run. As the error output must match exactly, it
        // shows that a script stops at its first failure.
        EXPECT_EQ(run.Run(c.script + "\nexpect-text Canvas/Label never reached\n"), 1) << c.script;
        EXPECT_EQ(run.err.str(), c.error) << c.script;
    }
}

TEST(AutomationTest, AnIndexPicksOneOfSeveralChildrenOfOneName) {
    testing_support::LogCapture quiet;
    AutomationRun run;
    auto canvas = run.app->GetScene().Find("Canvas");
    for (const char* text : {"first", "second"}) Node::Create("Twin", canvas.Get())->AddComponent<Text>()->SetText(text);
    // The brackets are part of this node's name and there is no plain "Odd", so the path must also
    // be tried as a literal name.
    Node::Create("Odd[1]", canvas.Get())->AddComponent<Text>()->SetText("literal");
    EXPECT_EQ(run.Run("expect-text Canvas/Twin first\n"
                      "expect-text Canvas/Twin[0] first\n"
                      "expect-text Canvas/Twin[1] second\n"
                      "expect-text Canvas/Odd[1] literal\n"),
              0)
        << run.err.str();

    AutomationRun missing;
    canvas = missing.app->GetScene().Find("Canvas");
    // Indexes start at 0, so with a single Twin the path Twin[1] is one past the end, and the
    // message gives the number that exist.
    Node::Create("Twin", canvas.Get());
    EXPECT_EQ(missing.Run("expect-hidden Canvas/Twin[1]/Text\n"), 1);
    EXPECT_EQ(missing.err.str(), "t.e2e:1: expect-hidden Canvas/Twin[1]/Text: no such node: 'Canvas' has no child 'Twin[1]' "
                                 "(only 1 named 'Twin'); its children: Button, Label, A, B, Field, Hidden, Overlay, Twin\n");
}

TEST(AutomationTest, LogLinesAndTheTreeDump) {
    testing_support::LogCapture quiet;
    AutomationRun run;
    run.app->GetScene().Find("Canvas/Label")->GetComponent<Text>()->SetText("two\nlines \"quoted\"");
    Log::Info("before the script");  // the script only sees what is logged while it runs
    // Added before Run, but it starts during the App's frames, so its line counts as logged while
    // the script runs.
    run.app->GetScene().Find("Canvas/A")->AddComponent<Talker>();
    EXPECT_EQ(run.Run("wait-frames 1\n"
                      "expect-log talker started\n"
                      "dump Canvas/Field\n"
                      "dump Canvas/Label\n"
                      "expect-log before the script\n"),
              1);
    // A child is indented by two spaces under its parent, and an empty text is still printed as
    // "".
    EXPECT_NE(run.out.str().find("Field \"\"\n  Text \"\"\n"), std::string::npos) << run.out.str();
    // The dump escapes line breaks and quotes, which keeps each node on one line.
    EXPECT_NE(run.out.str().find("Label \"two\\nlines \\\"quoted\\\"\"\n"), std::string::npos) << run.out.str();
    EXPECT_NE(run.err.str().find("t.e2e:5: expect-log before the script: expected a log line containing \"before the script\", found 1 lines, the last:\n  talker started"),
              std::string::npos)
        << run.err.str();
}
