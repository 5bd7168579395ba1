/*
 * Drives an animator built from a JSON text and checks which state it is in, how far time has
 * moved and which behaviour calls result. Behaviours named in the JSON write into one global
 * journal, and the tests compare that with the expected lines after stepping the animator, either
 * directly with Update or through the scene's Frame. The journal outlives a test, so it has to be
 * cleared before a comparison. The rest covers destruction, refused controller texts and a
 * particle system's speed.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/media/Animator.h"
#include "engine/media/AnimatorController.h"
#include "engine/media/ParticleSystem.h"
#include "support/LogCapture.h"

using engine::Animator;
using engine::AnimatorController;
using engine::AnimatorStateInfo;
using engine::Ref;
using engine::Scene;

namespace {

std::vector<std::string> journal;

// Writes "Entered Idle 0" and the like into the journal.
class RecordingBehaviour : public engine::AnimatorStateBehaviour {
public:
    void OnStateEntered(Animator&, const AnimatorStateInfo& s, int) override { Write("Entered", s); }
    void OnStateTick(Animator&, const AnimatorStateInfo& s, int) override { Write("Tick", s); }
    void OnStateExited(Animator&, const AnimatorStateInfo& s, int) override { Write("Exited", s); }

private:
    // %g drops trailing zeros and keeps six significant digits, so a float sum such as 0.25 + 1 +
    // 0.1 comes out as "1.35" and can be compared as exact text.
    static void Write(const char* what, const AnimatorStateInfo& s) {
        char t[32];
        std::snprintf(t, sizeof t, "%g", static_cast<double>(s.normalizedTime));
        journal.push_back(std::string(what) + " " + s.name + " " + t);
    }
};

class ThrowingBehaviour : public engine::AnimatorStateBehaviour {
public:
    void OnStateEntered(Animator&, const AnimatorStateInfo&, int) override { throw std::runtime_error("boom"); }
};

}  // namespace

// The JSON finds both types by these names; a name that isn't registered makes FromJson refuse the
// controller, as the "unknown behaviour" case below shows.
ENGINE_REGISTER_STATE_BEHAVIOUR(RecordingBehaviour);
ENGINE_REGISTER_STATE_BEHAVIOUR(ThrowingBehaviour);

namespace {

// Walk stands first but defaultState is Idle, so a start in Idle proves that the field counts and
// not the list order. Walk leaves by exit time alone; Hit has zero length and goes to Idle only
// once Hits is above 3, its default being 2; "*" leads to Hit from whatever state is current.
const char* kController = R"({
  "parameters": [
    {"name": "Go", "type": "Trigger"},
    {"name": "Hurt", "type": "Bool"},
    {"name": "Hits", "type": "Int", "default": 2},
    {"name": "Speed", "type": "Float", "default": 1.5}
  ],
  "defaultState": "Idle",
  "states": [
    {"name": "Walk", "duration": 0.5, "behaviours": [{"type": "RecordingBehaviour"}]},
    {"name": "Idle", "duration": 1, "loop": true,
     "behaviours": [{"type": "RecordingBehaviour"}, {"type": "ThrowingBehaviour", "fields": {}}]},
    {"name": "Hit", "duration": 0, "behaviours": [{"type": "RecordingBehaviour"}]}
  ],
  "transitions": [
    {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Go", "mode": "If"}]},
    {"from": "Walk", "to": "Idle", "exitTime": 1},
    {"from": "Hit", "to": "Idle", "conditions": [{"parameter": "Hits", "mode": "Greater", "threshold": 3}]},
    {"from": "*", "to": "Hit", "conditions": [{"parameter": "Hurt", "mode": "If"}]}
  ]
})";

struct Fixture {
    Scene scene;
    Ref<engine::Node> node = scene.CreateNode("A");
    Ref<Animator> animator = node->AddComponent<Animator>();
    Fixture() {
        journal.clear();
        animator->SetController(AnimatorController::FromJson(kController));
    }
};

TEST(AnimatorTest, StatesRunTheirBehavioursThroughTransitions) {
    testing_support::LogCapture log;
    Fixture f;
    Animator& a = *f.animator;
    struct Step {
        const char* action;  // "step <dt>", "trigger Go", "bool Hurt 1", "int Hits 5"
        float dt;
        std::vector<std::string> expected;
    };
    // Times are normalized, seconds divided by the state's duration: 0.25 s in Walk, which lasts
    // 0.5 s, gives 0.5. On a change the old state still gets the step, so Idle leaves at 1.25 +
    // 0.1 = 1.35, while the new one starts at 0 with nothing carried over. Each row builds on the
    // state, time and parameters left by the rows above it, so rows can't be reordered.
    const std::vector<Step> steps = {
        {"step", 0.25f, {"Entered Idle 0"}},          // the first step only enters
        {"step", 0.25f, {"Tick Idle 0.25"}},
        {"step", 1.0f, {"Tick Idle 1.25"}},           // a looping state keeps counting
        {"trigger", 0, {}},
        {"step", 0.1f, {"Exited Idle 1.35", "Entered Walk 0"}},
        {"step", 0.25f, {"Tick Walk 0.5"}},
        {"step", 0.25f, {"Exited Walk 1", "Entered Idle 0"}},  // exit time reached
        {"step", 0.5f, {"Tick Idle 0.5"}},                     // the trigger was consumed
        {"hurt", 0, {}},
        {"step", 0.1f, {"Exited Idle 0.6", "Entered Hit 0"}},  // from any state
        {"step", 0.1f, {"Exited Hit 1", "Entered Hit 0"}},     // any state reaches itself again
        {"unhurt", 0, {}},
        {"step", 0.1f, {"Tick Hit 1"}},                        // zero length: at its end at once
        {"hits", 0, {}},
        {"step", 0.1f, {"Exited Hit 1", "Entered Idle 0"}},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const auto& s = steps[i];
        SCOPED_TRACE("step " + std::to_string(i) + " " + s.action);
        // Cleared before each action, so a row sees just its own calls. The rows with an empty
        // list thus prove that setting a parameter calls no behaviour until the next Update.
        journal.clear();
        std::string act = s.action;
        if (act == "step") a.Update(s.dt);
        else if (act == "trigger") a.SetTrigger("Go");
        else if (act == "hurt") a.SetBool("Hurt", true);
        else if (act == "unhurt") a.SetBool("Hurt", false);
        else if (act == "hits") a.SetInteger("Hits", 4);
        EXPECT_EQ(journal, s.expected);
    }
    EXPECT_TRUE(a.IsInState("Idle"));
    // Each entry to Idle threw, yet the rows above still saw its ticks and exits: the exception
    // ends in the log and doesn't leave Update.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "boom")) << "a throwing behaviour is logged";
}

TEST(AnimatorTest, ParametersKeepTheirKinds) {
    testing_support::LogCapture log;
    Fixture f;
    Animator& a = *f.animator;
    EXPECT_EQ(a.GetInteger("Hits"), 2);
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 1.5f);
    EXPECT_FALSE(a.GetBool("Hurt"));
    a.SetInteger("Hits", 7);
    a.SetFloat("Speed", -2);
    a.SetBool("Hurt", true);
    EXPECT_EQ(a.GetInteger("Hits"), 7);
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), -2);
    EXPECT_TRUE(a.GetBool("Hurt"));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);

    a.SetBool("Missing", true);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "parameter 'Missing' does not exist"));
    a.SetInteger("Hurt", 3);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "it is a Bool, not a Int"));
    EXPECT_TRUE(a.GetBool("Hurt")) << "a set of the wrong kind changes nothing";
    // Hits holds 7 here, but asking for it as a Float gives 0 rather than a converted 7.
    EXPECT_EQ(a.GetFloat("Hits"), 0);
    EXPECT_TRUE(a.HasParameter("Go"));
    EXPECT_FALSE(a.HasParameter("go"));

    a.SetTrigger("Go");
    a.ResetTrigger("Go");
    // This first Update just enters Idle, and the second one looks at transitions. Hurt has been
    // true since above, so that one takes the any-state transition to Hit.
    a.Update(0);
    a.Update(0.1f);
    EXPECT_TRUE(a.IsInState("Hit")) << "Hurt is still set; the reset trigger did not fire";
}

// Idle lasts 1 s, so normalized time equals seconds here. After the entering frame, 0.1 s at speed
// 2 gives 0.2; with the time scale at 0.5 the next frame adds 0.1 x 0.5 x 2 = 0.1, giving 0.3.
TEST(AnimatorTest, RunsOnTheGameClockAndRestartsAfterDeactivation) {
    Fixture f;
    f.animator->SetSpeed(2);
    f.scene.Frame(0.1);  // enters
    f.scene.Frame(0.1);
    EXPECT_NEAR(f.animator->CurrentStateInfo().normalizedTime, 0.2f, 1e-6f);
    f.scene.GetTime().SetTimeScale(0.5f);
    f.scene.Frame(0.1);
    EXPECT_NEAR(f.animator->CurrentStateInfo().normalizedTime, 0.3f, 1e-6f);

    f.animator->SetTrigger("Go");
    f.scene.Frame(0.1);
    EXPECT_TRUE(f.animator->IsInState("Walk"));
    f.node->SetActive(false);
    // Deactivation drops the state at once, before another frame runs. CurrentStateInfo then
    // throws, so HasState is the check to make first.
    EXPECT_FALSE(f.animator->HasState());
    EXPECT_THROW(f.animator->CurrentStateInfo(), std::logic_error);
    f.node->SetActive(true);
    journal.clear();
    f.scene.Frame(0.1);
    EXPECT_EQ(journal, (std::vector<std::string>{"Entered Idle 0"}));
}

TEST(AnimatorTest, PlayAndCodeAttachedBehaviours) {
    Fixture f;
    Animator& a = *f.animator;
    EXPECT_THROW(a.Play("Nowhere"), std::invalid_argument);
    a.Play("Walk");
    // Play enters the state at once, without waiting for an Update. The single line also shows
    // that the refused Play above entered nothing.
    EXPECT_EQ(journal, (std::vector<std::string>{"Entered Walk 0"}));
    auto extra = engine::MakeRef<RecordingBehaviour>();
    a.AddBehaviour("Walk", extra);
    EXPECT_EQ(a.GetBehaviours("Walk").size(), 2u);
    EXPECT_EQ(a.GetBehaviours("Walk")[1], extra);
    journal.clear();
    a.Update(0.1f);
    // 0.1 s of Walk's 0.5 s is 0.2, written by the controller's own behaviour and by the added
    // one. Play has already entered the state, so this Update ticks straight away.
    EXPECT_EQ(journal, (std::vector<std::string>{"Tick Walk 0.2", "Tick Walk 0.2"}));
    EXPECT_TRUE(a.GetBehaviour<RecordingBehaviour>());
    EXPECT_THROW(a.AddBehaviour("Walk", nullptr), engine::NullReferenceError);

    // Each animator has its own behaviours.
    auto other = f.scene.CreateNode("B")->AddComponent<Animator>();
    other->SetController(a.Controller());
    EXPECT_FALSE(other->GetBehaviours("Walk")[0] == a.GetBehaviours("Walk")[0]);
}

TEST(AnimatorTest, ADestroyedAnimatorLetsGoOfItsControllerSafely) {
    testing_support::LogCapture log;
    Fixture f;
    f.animator->Update(0);
    // A raw pointer, since a Ref kept here would be a second holder: the controller would outlive
    // the animator's hold on it, and the calls at the end would prove nothing.
    engine::AnimatorController* controller = f.animator->Controller().Get();
    ASSERT_EQ(controller->RefCount(), 1) << "only the animator holds it";
    f.node->Destroy();
    f.scene.Frame(0.1);
    Animator* gone = f.animator.Get();  // the memory stays while the handle is held
    EXPECT_FALSE(gone->Controller());
    EXPECT_FALSE(gone->HasState());
    EXPECT_FALSE(gone->GetBool("Hurt"));  // reads nothing freed
    gone->Update(0.1f);
}

TEST(AnimatorTest, ControllerFilesAreChecked) {
    struct Case {
        const char* name;
        const char* json;
        const char* fragment;
    };
    // Each text carries one mistake, and the message must contain the fragment, so a refusal for
    // another reason fails too. A state with just a name is valid, as the end of this test shows.
    const Case cases[] = {
        {"not JSON", "{", "not JSON"},
        {"not an object", "[]", "root must be an object"},
        {"a member named twice", R"({"states": [{"name": "A", "name": "B"}]})", "not JSON"},
        {"no states", R"({"states": []})", "no states"},
        {"state twice", R"({"states": [{"name": "A"}, {"name": "A"}]})", "defined twice"},
        {"negative length", R"({"states": [{"name": "A", "duration": -1}]})", "must not be negative"},
        {"unknown default", R"({"states": [{"name": "A"}], "defaultState": "B"})", "does not exist"},
        {"unknown behaviour", R"({"states": [{"name": "A", "behaviours": [{"type": "Nope"}]}]})",
         "unknown behaviour type"},
        {"unknown parameter type", R"({"parameters": [{"name": "p", "type": "Text"}], "states": [{"name": "A"}]})",
         "unknown parameter type"},
        {"wrong default", R"({"parameters": [{"name": "p", "type": "Int", "default": 1.5}], "states": [{"name": "A"}]})",
         "must be an integer"},
        {"transition to nowhere", R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})",
         "no state \"B\""},
        {"transition without a reason", R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})",
         "needs a condition or an exit time"},
        {"unknown condition parameter",
         R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "x", "mode": "If"}]}]})",
         "no parameter \"x\""},
        {"mode of another kind",
         R"({"parameters": [{"name": "f", "type": "Float"}], "states": [{"name": "A"}],
             "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "f", "mode": "Equals"}]}]})",
         "mode does not fit the Float parameter"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            AnimatorController::FromJson(c.json);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }
    auto ok = AnimatorController::FromJson(R"({"states": [{"name": "Only"}]})");
    // Without defaultState the sole state is the default, and without duration a state lasts 1 s.
    EXPECT_EQ(ok->DefaultState(), "Only");
    EXPECT_FLOAT_EQ(ok->States()[0].duration, 1);
}

// The system plays without being told to; 0.1 s at speed 3 gives 0.3. After Stop the time is back
// at 0 and the next frame doesn't move it.
TEST(ParticleSystemTest, SimulationFollowsItsSpeed) {
    Scene scene;
    auto ps = scene.CreateNode("P")->AddComponent<engine::ParticleSystem>();
    EXPECT_TRUE(ps->IsPlaying());
    ps->SetSimulationSpeed(3);
    scene.Frame(0.1);
    EXPECT_NEAR(ps->SimulationTime(), 0.3f, 1e-6f);
    ps->Stop();
    scene.Frame(0.1);
    EXPECT_EQ(ps->SimulationTime(), 0);
}

}  // namespace
