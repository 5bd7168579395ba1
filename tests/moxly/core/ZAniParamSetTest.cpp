/*
 * Checks how ZAniParamSet, a behaviour attached to an animator state, writes one animator
 * parameter when that state is entered, passes a point in its run, or is left. Time moves only
 * through explicit Update calls, so a test decides exactly when a transition happens or a
 * threshold is crossed. The first test plays tables of steps against a small controller built in
 * memory and compares the parameters after each step. The later ones cover a parameter name the
 * controller lacks, a setter configured from a controller file, and field values the parser must
 * refuse.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Scene.h"
#include "engine/media/Animator.h"
#include "engine/media/AnimatorController.h"
#include "moxly/ZAniParamSet.h"
#include "support/LogCapture.h"
#include "support/ResourceRootScope.h"

using engine::Animator;
using engine::Ref;
using moxly::ZAniParamSet;
using moxly::ZAniParamType;
using moxly::ZAniSetTime;

namespace {

// S lasts 1 second, so seconds ticked in it equal its normalised time. It loops and can only be
// left through the Leave trigger, which lets a test stay in S past the end of a run. Back is the
// way to enter it again.
const char* kController = R"({
  "parameters": [{"name": "B", "type": "Bool"}, {"name": "I", "type": "Int"}, {"name": "F", "type": "Float"},
                 {"name": "T", "type": "Trigger"}, {"name": "Leave", "type": "Trigger"},
                 {"name": "Back", "type": "Trigger"}],
  "states": [{"name": "S", "duration": 1, "loop": true}, {"name": "Other", "duration": 1}],
  "transitions": [{"from": "S", "to": "Other", "conditions": [{"parameter": "Leave", "mode": "If"}]},
                  {"from": "Other", "to": "S", "conditions": [{"parameter": "Back", "mode": "If"}]}]
})";

// One action on the animator, then the values expected of B, I and F.
struct Step {
    // "enter" is accepted too and comes first in the tables. A word the loop does not know changes
    // nothing, but the expected values are still compared.
    const char* action;  // "tick <seconds>", "leave", "back", "clear"
    // Read by "tick" alone; the other actions ignore it.
    float seconds;
    bool b;
    int i;
    float f;
};

// The steps of a case share one animator, so a written value stays until "clear", and the times of
// successive ticks add up.
struct Case {
    const char* name;
    ZAniSetTime when;
    ZAniParamType type;
    std::vector<Step> steps;
};

TEST(ZAniParamSetTest, SetsItsParameterAtTheChosenMoment) {
    const std::vector<Case> cases = {
        {"Over: once, strictly past the threshold, re-armed by entry",
         ZAniSetTime::Over,
         ZAniParamType::Bool,
         {{"enter", 0, false, 0, 0},
          {"tick", 0.99f, false, 0, 0},  // exactly 0.99 is not past it
          {"tick", 0.01f, true, 0, 0},
          {"clear", 0, false, 0, 0},
          {"tick", 1.0f, false, 0, 0},  // looped past 2: still once per run
          {"leave", 0, false, 0, 0},
          {"back", 0, false, 0, 0},
          {"tick", 0.5f, false, 0, 0},
          {"tick", 0.6f, true, 0, 0}}},
        {"Exit: left before Over, Exit still comes",
         ZAniSetTime::Exit,
         ZAniParamType::Int,
         {{"enter", 0, false, 0, 0}, {"tick", 0.5f, false, 0, 0}, {"tick", 0.6f, false, 0, 0},
          {"leave", 0, false, 3, 0}}},
        {"Enter: every entry",
         ZAniSetTime::Enter,
         ZAniParamType::Int,
         {{"enter", 0, false, 3, 0}, {"clear", 0, false, 0, 0}, {"tick", 2, false, 0, 0},
          {"leave", 0, false, 0, 0}, {"back", 0, false, 3, 0}}},
        {"Float on entry", ZAniSetTime::Enter, ZAniParamType::Float, {{"enter", 0, false, 0, 2.5f}}},
        {"Trigger sets nothing",
         ZAniSetTime::Enter,
         ZAniParamType::Trigger,
         {{"enter", 0, false, 0, 0}, {"tick", 2, false, 0, 0}, {"leave", 0, false, 0, 0}}},
    };
    // Scene, animator and setter are built anew for each case, so no parameter or spent Over
    // moment carries over.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::LogCapture log;
        engine::Scene scene;
        auto animator = scene.CreateNode("A")->AddComponent<Animator>();
        animator->SetController(engine::AnimatorController::FromJson(kController));
        auto setter = engine::MakeRef<ZAniParamSet>();
        setter->ParamSetTime = c.when;
        setter->ParamType = c.type;
        // All three values differ from what the parameters start with, whatever the type, so
        // ParamType alone decides which one is written.
        setter->ParamValBool = true;
        setter->ParamValInt = 3;
        setter->ParamValFloat = 2.5f;
        // The name has to be a parameter that kController declares with the matching type.
        setter->ParamName = c.type == ZAniParamType::Bool    ? "B"
                            : c.type == ZAniParamType::Int   ? "I"
                            : c.type == ZAniParamType::Float ? "F"
                                                             : "T";
        // Attached before the first Update, because that Update enters S and the Enter cases
        // expect their value right after it.
        animator->AddBehaviour("S", setter);
        for (std::size_t k = 0; k < c.steps.size(); ++k) {
            const Step& s = c.steps[k];
            SCOPED_TRACE("step " + std::to_string(k) + " " + s.action);
            std::string act = s.action;
            if (act == "enter") {
                // Zero seconds are enough to enter the state, and leave its normalised time at 0
                // for the ticks that follow.
                animator->Update(0);
                ASSERT_TRUE(animator->IsInState("S"));
            } else if (act == "tick") {
                animator->Update(s.seconds);
            } else if (act == "leave") {
                // The trigger only meets the condition; the Update after it takes the transition,
                // without adding time to the new state.
                animator->SetTrigger("Leave");
                animator->Update(0);
                ASSERT_TRUE(animator->IsInState("Other"));
            } else if (act == "back") {
                animator->SetTrigger("Back");
                animator->Update(0);
                ASSERT_TRUE(animator->IsInState("S"));
            } else if (act == "clear") {
                // Written straight to the animator with no Update, so a value seen in a later step
                // must come from a new write by the setter.
                animator->SetBool("B", false);
                animator->SetInteger("I", 0);
                animator->SetFloat("F", 0);
            }
            EXPECT_EQ(animator->GetBool("B"), s.b);
            EXPECT_EQ(animator->GetInteger("I"), s.i);
            EXPECT_FLOAT_EQ(animator->GetFloat("F"), s.f);
        }
        // Also covers the Trigger case: it leaves its parameter alone without complaining.
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
    }
}

// Only the name is set here. With the other fields at their defaults a single Update(0) is enough
// to bring the warning, and the state is entered all the same.
TEST(ZAniParamSetTest, AMissingParameterIsOnlyAWarning) {
    testing_support::LogCapture log;
    engine::Scene scene;
    auto animator = scene.CreateNode("A")->AddComponent<Animator>();
    animator->SetController(engine::AnimatorController::FromJson(kController));
    auto setter = engine::MakeRef<ZAniParamSet>();
    setter->ParamName = "Nope";
    animator->AddBehaviour("S", setter);
    animator->Update(0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "'Nope' does not exist"));
    EXPECT_TRUE(animator->IsInState("S"));
}

}  // namespace

namespace {

TEST(ZAniParamSetTest, ConfiguredFromTheControllerFile) {
    Ref<engine::AnimatorController> controller;
    {
        // The resource root is changed just for the load. The controller is declared outside the
        // block because the rest of the test uses it.
        testing_support::ResourceRootScope root(std::string(FS_TEST_DATA) + "/media");
        controller = engine::Resources::Load<engine::AnimatorController>("Anim/Door");
    }
    ASSERT_TRUE(controller);
    engine::Scene scene;
    auto animator = scene.CreateNode("A")->AddComponent<Animator>();
    animator->SetController(controller);
    auto setter = animator->GetBehaviour<ZAniParamSet>();
    ASSERT_TRUE(setter);
    EXPECT_EQ(setter->ParamName, "Done");
    EXPECT_EQ(setter->ParamSetTime, ZAniSetTime::Over);
    EXPECT_FLOAT_EQ(setter->OverTime, 0.5f);
    EXPECT_TRUE(setter->ParamValBool);

    // The first Update enters the starting state; Open is set afterwards, and a second zero Update
    // takes the transition to Opening with its time still at 0.
    animator->Update(0);
    animator->SetBool("Open", true);
    animator->Update(0);
    ASSERT_TRUE(animator->IsInState("Opening"));
    animator->Update(0.25f);  // normalised 0.5: not past it
    EXPECT_FALSE(animator->GetBool("Done"));
    // 0.25 seconds being half the state makes it 0.5 seconds long, so 0.26 seconds is 0.52, just
    // past OverTime.
    animator->Update(0.01f);
    EXPECT_TRUE(animator->GetBool("Done"));
}

// The four inputs are an unknown moment name, a fractional number for a type, text for a number,
// and a field that does not exist. The message has to contain the offending name or value, so that
// the author of a controller file can find it.
TEST(ZAniParamSetTest, BadFieldsInTheControllerFileAreRefused) {
    struct Case {
        const char* fields;
        const char* fragment;
    };
    const Case cases[] = {
        {R"({"ParamSetTime": "Later"})", "Later"},
        {R"({"ParamType": 9.5})", "ParamType"},
        {R"({"OverTime": "soon"})", "OverTime"},
        {R"({"Extra": 1})", "Extra"},
    };
    for (const auto& c : cases) {
        std::string json = std::string(R"({"states": [{"name": "S", "behaviours": [{"type": "ZAniParamSet", "fields": )") +
                           c.fields + "}]}]}";
        try {
            engine::AnimatorController::FromJson(json);
            // Reached only when nothing was thrown. An exception of another type is not caught
            // here and fails the test as well.
            ADD_FAILURE() << c.fields << " accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }
}

}  // namespace
