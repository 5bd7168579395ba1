/*
 * Drives mouse, touch and action input through a scene and checks which nodes hear of it, in which
 * order. Input calls are queued on the scene's input service and take effect when the frame runs,
 * so several calls before one frame are handled in order within it. Recorder components append
 * what they receive to a log owned by the fixture, and a test takes that log after each frame and
 * compares it with the exact expected sequence. Hover, selection and counters carry over from one
 * step to the next, so the step tables depend on their order. Later tests swap recorders for
 * buttons, toggles, sliders, triggers and world colliders.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/ui/BoxCollider2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Input.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

using namespace engine;

namespace {

// Set by the fixture's constructor and cleared by its destructor. Recorders write through it
// without a null check, so they may receive events only while a Routing fixture is alive.
std::vector<std::string>* gLog = nullptr;

// Logs every pointer event of its node as "Name:kind".
class Recorder : public Component, public IPointerHandler {
public:
    // The mask decides which kinds reach this node, so a test changes what is logged, and whether
    // the node takes drags, by editing it.
    unsigned HandledPointerEvents() const override { return mask; }
    void OnPointerEntered(PointerEventData&) override { Log("enter"); }
    void OnPointerLeft(PointerEventData&) override { Log("exit"); }
    void OnPointerDown(PointerEventData&) override { Log("down"); }
    void OnPointerUp(PointerEventData&) override { Log("up"); }
    void OnPointerClicked(PointerEventData&) override { Log("click"); }
    void OnBeginDrag(PointerEventData&) override { Log("begindrag"); }
    void OnDrag(PointerEventData&) override { Log("drag"); }
    void OnEndDrag(PointerEventData&) override { Log("enddrag"); }
    void OnDrop(PointerEventData&) override { Log("drop"); }
    void OnPointerMoved(PointerEventData&) override { Log("move"); }
    // Movement is left out by default, which keeps moves out of the expected lists; a test that
    // wants them sets kPointerMove itself.
    unsigned mask = kPointerEnter | kPointerExit | kPointerDown | kPointerUp | kPointerClick | kBeginDrag | kDrag |
                    kEndDrag | kDrop;

private:
    void Log(const char* what) { gLog->push_back(GetNode().Name() + ":" + what); }
};

// Member order matters: input is a reference obtained from ui.scene, so ui has to be declared, and
// so constructed, before it.
struct Routing : testing::Test {
    std::vector<std::string> log;
    UiTestScene ui;
    Input& input = ui.scene.Service<Input>();
    Routing() { gLog = &log; }
    ~Routing() override { gLog = nullptr; }
    // Adds a box that also logs. Position is the offset of its centre from the parent's centre, in
    // the same units as UiTestScene::At, so a box at -100 of width 100 is hit from -150 to -50.
    Ref<Node> Rec(const std::string& name, Node* parent, float x, float y, float w, float h, bool raycast = true) {
        auto n = ui.Add(name, parent, x, y, w, h, raycast);
        n->AddComponent<Recorder>();
        return n;
    }
    // Hands over the log and leaves it empty, so the next comparison sees just the events that
    // came after this call.
    std::vector<std::string> Take() { return std::exchange(log, {}); }
    void Frame() { ui.scene.Frame(0.016); }
};

using V = std::vector<std::string>;

}  // namespace

TEST_F(Routing, EnterAndExitAlongNestedObjects) {
    auto a = Rec("A", nullptr, 0, 0, 400, 400);
    Rec("B", a.Get(), -100, 0, 100, 100);
    Rec("C", a.Get(), 100, 0, 100, 100);
    struct Step {
        Vec2 at;
        V expected;
    };
    // A reaches 200 units each way from the centre, B and C only 50 up and down. So (0, 150) is on
    // A alone, and (900, 500) is off everything.
    const Step steps[] = {
        {UiTestScene::At(-100, 0), {"B:enter", "A:enter"}},  // child first, then up the chain
        {UiTestScene::At(-90, 0), {}},                         // still inside B
        {UiTestScene::At(100, 0), {"B:exit", "C:enter"}},    // A is shared and keeps its hover
        {UiTestScene::At(0, 150), {"C:exit"}},
        {UiTestScene::At(-100, 0), {"B:enter"}},
        {UiTestScene::At(900, 500), {"B:exit", "A:exit"}},
    };
    for (const auto& s : steps) {
        input.PointerMove(s.at);
        Frame();
        EXPECT_EQ(Take(), s.expected) << s.at.x << "," << s.at.y;
    }
}

TEST_F(Routing, ALandingTouchIsAMovementAndAStillMouseIsNot) {
    // Exit is not in the mask, so the hover that ends when a touch lifts shows up only indirectly:
    // the second tap logs a new enter. The mouse then arrives where the last tap was, which gives
    // an enter but no move.
    Rec("A", nullptr, 0, 0, 400, 400)->GetComponent<Recorder>()->mask = kPointerEnter | kPointerMove | kPointerClick;
    Vec2 p = UiTestScene::At(10, 10);
    struct Step {
        const char* what;
        std::function<void()> act;
        V expected;
    };
    const std::vector<Step> steps{
        // A tap comes without any earlier movement: the first of the run and one where the
        // last touch was lifted still report a movement to what lies under them.
        {"first touch of the run", [&] { input.Tap(p); }, {"A:enter", "A:move", "A:click"}},
        {"a second tap at the same spot", [&] { input.Tap(p); }, {"A:enter", "A:move", "A:click"}},
        {"a mouse arriving there", [&] { input.PointerMove(p); }, {"A:enter"}},
        {"a mouse click without movement", [&] { input.Click(p); }, {"A:click"}},
        {"a mouse movement", [&] { input.PointerMove(UiTestScene::At(12, 10)); }, {"A:move"}},
    };
    for (const auto& s : steps) {
        s.act();
        Frame();
        EXPECT_EQ(Take(), s.expected) << s.what;
    }
}

// Nodes added later lie on top. The decoration and the pass-through group both cover the button,
// and the overlay covers the whole screen, so the button is reached only if the first two let the
// pointer through and the overlay is hidden.
TEST_F(Routing, TopmostTargetWinsAndOverlaysBlock) {
    auto button = Rec("Btn", nullptr, 0, 0, 200, 100);
    auto noRaycast = ui.Add("Deco", nullptr, 0, 0, 300, 300);
    noRaycast->GetComponent<Box>()->raycastTarget = false;
    auto passGroup = ui.Add("Pass", nullptr, 0, 0, 300, 300);
    passGroup->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    auto overlay = Rec("Overlay", nullptr, 0, 0, 1920, 1080);
    struct Case {
        bool overlayShown;
        V expected;
    };
    const Case cases[] = {
        {true, {"Overlay:enter", "Overlay:down", "Overlay:up", "Overlay:click"}},
        // A hidden overlay gets no exit: its components are inactive.
        {false, {"Btn:enter", "Btn:down", "Btn:up", "Btn:click"}},
    };
    for (const auto& c : cases) {
        overlay->SetActive(c.overlayShown);
        input.Click(UiTestScene::At(0, 0));
        Frame();
        EXPECT_EQ(Take(), c.expected) << c.overlayShown;
    }
    // The last case left the overlay inactive, so the button is the one node that can still be hit
    // here. The size is asserted because hits[0] is read next.
    auto hits = ui.events->RaycastAll(UiTestScene::At(0, 0));
    ASSERT_EQ(hits.size(), 1u);  // neither the decoration nor the pass-through group
    EXPECT_EQ(hits[0].node, button);
}

TEST_F(Routing, ClickNeedsDownAndUpOnTheSameObject) {
    // Without the drag kinds, the 400 pixel jump from A to B cannot start a drag, which would add
    // drag events to the log.
    Rec("A", nullptr, -200, 0, 100, 100)->GetComponent<Recorder>()->mask &= ~(kBeginDrag | kDrag | kEndDrag);
    Rec("B", nullptr, 200, 0, 100, 100);
    input.PointerDown(UiTestScene::At(-200, 0));
    input.PointerUp(UiTestScene::At(200, 0));
    Frame();
    // The hover moves to B before the release is delivered. The release still goes to A, where the
    // press began; B gets neither an up nor a click, and A gets no click.
    EXPECT_EQ(Take(), (V{"A:enter", "A:down", "A:exit", "B:enter", "A:up"}));
}

TEST_F(Routing, DragAcrossObjectsStillEntersAndExits) {
    auto source = Rec("Src", nullptr, -300, 0, 100, 100);
    Rec("Slot", nullptr, 300, 0, 100, 100);
    input.PointerDown(UiTestScene::At(-300, 0));
    input.PointerMove(UiTestScene::At(-295, 0));  // under the drag threshold
    Frame();
    EXPECT_EQ(Take(), (V{"Src:enter", "Src:down"}));
    // Each queued move is routed on its own, hover first and drag second. The stop at 0 lies
    // outside both boxes: Src is left and its drag begins, with a first drag event in the same
    // move. The stop at 300 enters Slot, while the drag events keep going to Src.
    input.PointerMove(UiTestScene::At(0, 0));
    input.PointerMove(UiTestScene::At(300, 0));
    Frame();
    EXPECT_EQ(Take(), (V{"Src:exit", "Src:begindrag", "Src:drag", "Slot:enter", "Src:drag"}));
    input.PointerUp(UiTestScene::At(300, 0));
    Frame();
    // The drop goes to the node under the pointer and the end of the drag to the node that was
    // dragged. No click follows a drag.
    EXPECT_EQ(Take(), (V{"Src:up", "Slot:drop", "Src:enddrag"}));
    // A touch lifted after a drag: the drag ends before the hover it leaves.
    input.PointerDown(UiTestScene::At(300, 0));
    input.PointerMove(UiTestScene::At(-300, 0));
    Frame();
    // Throws away the press and the start of the second drag, whose order was checked above, so
    // that only the lost touch is compared.
    Take();
    input.PointerLost();
    Frame();
    EXPECT_EQ(Take(), (V{"Slot:up", "Src:drop", "Slot:enddrag", "Src:exit"}));
    (void)source;
}

TEST_F(Routing, SmallMovesStillClick) {
    Rec("A", nullptr, 0, 0, 100, 100);
    input.PointerDown(UiTestScene::At(0, 0));
    // Six units along both axes is about 8.5 pixels from the press, still under the drag
    // threshold. The recorder does take drags here, so a crossed threshold would show in the log.
    input.PointerMove(UiTestScene::At(6, 6));
    input.PointerUp(UiTestScene::At(6, 6));
    Frame();
    EXPECT_EQ(Take(), (V{"A:enter", "A:down", "A:up", "A:click"}));
}

TEST_F(Routing, TriggersAndInteractableGates) {
    auto panel = ui.Add("Panel", nullptr, 0, 0, 800, 800, false);
    auto group = panel->AddComponent<CanvasGroup>();
    auto btnNode = ui.Add("Btn", panel.Get(), -200, 0, 100, 100);
    auto button = btnNode->AddComponent<Button>();
    int clicks = 0, stored = 0;
    button->onClick.AddPersistentListener([&] { ++stored; });
    button->onClick.AddListener([&] { ++clicks; });
    auto togNode = ui.Add("Tog", panel.Get(), 0, 0, 100, 100);
    auto toggle = togNode->AddComponent<Toggle>();
    auto trgNode = ui.Add("Trg", panel.Get(), 200, 0, 100, 100);
    auto trigger = trgNode->AddComponent<EventTrigger>();
    std::vector<std::string> kinds;
    // Each entry records its kind's number and the pointer's x. The kind is captured by value
    // because the loop variable changes with each round.
    for (auto kind : {EventTriggerType::PointerEnter, EventTriggerType::PointerDown, EventTriggerType::PointerClick,
                      EventTriggerType::PointerExit}) {
        EventTriggerEntry e;
        e.eventID = kind;
        e.callback.push_back([&kinds, kind](PointerEventData& d) {
            kinds.push_back(std::to_string(static_cast<int>(kind)) + "@" + std::to_string(static_cast<int>(d.position.x)));
        });
        trigger->triggers.push_back(e);
    }

    struct Case {
        bool groupInteractable;
        bool own;
        int clicks;
        bool toggleOn;
    };
    // Expected values add up over the cases. A click counts only when both the group and the
    // control are interactable, so the first and last cases count. The toggle starts on: the first
    // click turns it off and the last one on again.
    const Case cases[] = {{true, true, 1, false}, {false, true, 1, false}, {true, false, 1, false}, {true, true, 2, true}};
    for (const auto& c : cases) {
        group->interactable = c.groupInteractable;
        button->interactable = c.own;
        toggle->interactable = c.own;
        input.Click(UiTestScene::At(-200, 0));
        input.Click(UiTestScene::At(0, 0));
        Frame();
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(toggle->IsOn(), c.toggleOn);
        EXPECT_EQ(button->IsInteractable(), c.groupInteractable && c.own);
    }
    // Both sorts of listener ran on each counted click, so both counters stand at 2 here.
    EXPECT_EQ(stored, clicks);
    // Removing the run-time listeners keeps the stored ones.
    button->onClick.RemoveAllListeners();
    group->interactable = true;
    button->interactable = true;
    input.Click(UiTestScene::At(-200, 0));
    Frame();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(stored, 3);

    // Trigger entries fire in order with the pointer data, whatever the groups say.
    group->interactable = false;
    input.Click(UiTestScene::At(200, 0));
    input.PointerMove(UiTestScene::At(900, 0));
    Frame();
    // The numbers are the kinds: 0 enter, 2 down, 4 click, 1 exit. Offset 200 is screen x 960 +
    // 200 = 1160, and the exit carries the position moved to, 960 + 900 = 1860.
    EXPECT_EQ(kinds, (std::vector<std::string>{"0@1160", "2@1160", "4@1160", "1@1860"}));
}

TEST_F(Routing, SelectionSubmitAndNavigationSwitch) {
    auto btnNode = ui.Add("Btn", nullptr, 0, 0, 100, 100);
    auto button = btnNode->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    input.PointerDown(UiTestScene::At(0, 0));
    Frame();
    // The press alone selects the button; the release comes later. The submit below relies on this
    // selection.
    EXPECT_EQ(ui.events->CurrentSelectedGameObject(), btnNode);
    input.PointerUp(UiTestScene::At(0, 0));
    input.SetAction(Input::kSubmit, true);
    Frame();
    EXPECT_EQ(clicks, 2);  // the click and the submit
    input.SetAction(Input::kSubmit, false);
    // Turned off before submit is set again, so the button, though still selected, hears nothing
    // and the count stays at 2.
    ui.events->sendNavigationEvents = false;
    input.SetAction(Input::kSubmit, true);
    Frame();
    EXPECT_EQ(clicks, 2);
    // Pressing empty space clears the selection.
    input.Click(UiTestScene::At(800, 400));
    Frame();
    EXPECT_EQ(ui.events->CurrentSelectedGameObject(), nullptr);
}

TEST_F(Routing, SliderFollowsThePointer) {
    auto track = ui.Add("Track", nullptr, 0, 0, 200, 20);
    auto handle = ui.Add("Handle", track.Get(), 0, 0, 10, 10, false);
    auto slider = track->AddComponent<Slider>();
    slider->handleRect = handle;
    slider->SetRange(0, 10);
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    slider->SetValueWithoutNotify(3);
    EXPECT_TRUE(seen.empty());
    // A silent change still moves the handle: 3 in the range 0 to 10 puts its anchor at 0.3 of the
    // track.
    EXPECT_FLOAT_EQ(handle->AnchorMin().x, 0.3f);
    input.PointerDown(UiTestScene::At(50, 0));  // three quarters along
    input.PointerMove(UiTestScene::At(-100, 0));
    input.PointerUp(UiTestScene::At(-100, 0));
    Frame();
    // The track runs from -100 to 100, so a press at 50 is 150 / 200 = 0.75 of the range, or 7.5,
    // and -100 is its start, 0. The release at the same place reports no third value.
    EXPECT_EQ(seen, (std::vector<float>{7.5f, 0}));
    slider->SetWholeNumbers(true);
    // Whole numbers round to the nearest, 4.6 to 5, and a value beyond the range is clamped, 99 to
    // 10.
    slider->SetValue(4.6f);
    EXPECT_FLOAT_EQ(slider->Value(), 5);
    slider->SetValue(99);
    EXPECT_FLOAT_EQ(slider->Value(), 10);
}

TEST_F(Routing, WorldTargetsUnderTheUi) {
    auto camNode = Node::Create("Cam");
    auto cam = camNode->AddComponent<Camera>();
    // The size is half the visible height: 10.8 units over 1080 pixels. The desk at x = 2 is thus
    // centred 200 pixels right of the screen's centre, and its box is 100 pixels wide.
    cam->orthographicSize = 5.4f;  // 100 pixels per world unit
    camNode->SetPosition({0, 0, -10});
    auto desk = Node::Create("Desk");
    desk->SetPosition({2, 0, 0});
    desk->AddComponent<BoxCollider2D>()->size = {1, 1};
    desk->AddComponent<Recorder>();
    auto panel = Rec("Panel", nullptr, 200, 300, 100, 100);
    input.PointerMove({960 + 200, 540});  // over the desk, no UI there
    input.PointerDown({960 + 200, 540});
    input.PointerUp({960 + 200, 540});
    Frame();
    EXPECT_EQ(Take(), (V{"Desk:enter", "Desk:down", "Desk:up", "Desk:click"}));
    panel->SetAnchoredPosition({200, 0});  // UI over the desk takes the pointer
    // No input was queued for this frame. The hover is worked out again for the resting pointer,
    // so a node that moves under it still takes over.
    Frame();
    EXPECT_EQ(Take(), (V{"Desk:exit", "Panel:enter"}));
}

// A desk of the map: a sprite renderer with a collider and a trigger whose entries set its
// outline, as the shop's desks do, next to a panel that blocks the pointer and an image that does not.
TEST_F(Routing, WorldSpritesTakeEnterExitAndClickWhereNoUiBlocks) {
    auto camNode = Node::Create("Cam");
    camNode->AddComponent<Camera>()->orthographicSize = 5.4f;
    camNode->SetPosition({0, 0, -10});
    auto desk = Node::Create("Desk");
    desk->SetPosition({0, 0, 0});
    auto sr = desk->AddComponent<SpriteRenderer>();
    desk->AddComponent<BoxCollider2D>()->size = {4, 2};  // 400 x 200 pixels about the centre
    auto trigger = desk->AddComponent<EventTrigger>();
    int clicks = 0;
    // Wraps a plain function as a trigger entry. It is captured by value, since the parameter is
    // gone by the time the event fires.
    auto entry = [&](EventTriggerType type, std::function<void()> fn) {
        EventTriggerEntry e;
        e.eventID = type;
        e.callback.push_back([fn](PointerEventData&) { fn(); });
        trigger->triggers.push_back(e);
    };
    entry(EventTriggerType::PointerEnter, [&] { sr->SetMaterialFloat("_OutlineAlpha", 1); });
    entry(EventTriggerType::PointerExit, [&] { sr->SetMaterialFloat("_OutlineAlpha", 0); });
    entry(EventTriggerType::PointerClick, [&] { ++clicks; });
    Rec("Panel", nullptr, -150, 0, 100, 300);                  // blocks the left end of the desk
    ui.Add("Glass", nullptr, 150, 0, 100, 300, /*raycast*/ false);  // drawn over the right end, lets through
    struct Step {
        const char* what;
        Vec2 at;
        float outline;
        int clicks;
        V log;
    };
    // The desk has no recorder; its enter and exit show in the outline and its clicks in the
    // running count, while the log holds the panel's events. The desk reaches 200 pixels sideways
    // and 100 up and down, so (0, 150) misses it.
    const Step steps[] = {
        {"beside the UI, on the desk", UiTestScene::At(50, 50), 1, 1, {}},
        {"under the panel", UiTestScene::At(-150, 0), 0, 1, {"Panel:enter", "Panel:down", "Panel:up", "Panel:click"}},
        {"under an image that is no raycast target", UiTestScene::At(150, 0), 1, 2, {"Panel:exit"}},
        {"off the desk", UiTestScene::At(0, 150), 0, 2, {}},
        {"back on it", UiTestScene::At(-50, -50), 1, 3, {}},
    };
    for (const auto& s : steps) {
        input.PointerMove(s.at);
        input.PointerDown(s.at);
        input.PointerUp(s.at);
        Frame();
        EXPECT_EQ(sr->GetMaterialFloat("_OutlineAlpha"), s.outline) << s.what;
        EXPECT_EQ(clicks, s.clicks) << s.what;
        EXPECT_EQ(Take(), s.log) << s.what;
    }
}
