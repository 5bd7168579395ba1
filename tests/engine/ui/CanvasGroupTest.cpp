/*
 * Checks how nested canvas groups combine their settings for a button below them. A table gives
 * the settings of an outer and an inner group; each case builds outer, inner and button nodes,
 * applies the settings and reads the result through the button, the raycaster and the drawn
 * colour.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiTestScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

using namespace engine;

namespace {

// The case table fills this by position, so reordering the fields would silently change the
// meaning of each row. The defaults describe a group that restricts nothing.
struct Group {
    bool enabled = true;
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

void Apply(CanvasGroup& g, const Group& s) {
    g.SetEnabled(s.enabled);
    g.alpha = s.alpha;
    g.interactable = s.interactable;
    g.blocksRaycasts = s.blocksRaycasts;
    g.ignoreParentGroups = s.ignoreParentGroups;
}

}  // namespace

// What a button under two nested canvas groups sees: its interactable state, whether the
// pointer finds it, and the alpha it is drawn with. A disabled group counts for nothing.
TEST(CanvasGroup, NestedGroupsGateInteractionRaycastsAndAlpha) {
    const Group plain;
    // Every setting would restrict the button if it counted, so any leak from a disabled group
    // shows up in the results.
    const Group disabledAllOff{false, 0.25f, false, false, false};
    struct Case {
        const char* name;
        Group outer, inner;
        bool interactable, hit;
        float alpha;
    };
    // Interaction and raycasts need the consent of each group that counts, while alphas multiply:
    // 0.5 * 0.5 = 0.25. An enabled inner group that ignores its parents cuts the outer one off, so
    // alpha stays 0.5. In the last row that inner group is disabled, so its ignore flag is void
    // too and the outer group's refusals and 0.5 apply.
    const Case cases[] = {
        {"no group says no", plain, plain, true, true, 1},
        {"interactable above non-interactable", plain, {true, 1, false, true, false}, false, true, 1},
        {"non-interactable above interactable", {true, 1, false, true, false}, plain, false, true, 1},
        {"the inner one ignores its parents", {true, 0.5f, false, false, false}, {true, 0.5f, true, true, true}, true,
         true, 0.5f},
        {"alphas multiply", {true, 0.5f, true, true, false}, {true, 0.5f, true, true, false}, true, true, 0.25f},
        {"raycasts blocked above", {true, 1, true, false, false}, plain, true, false, 1},
        {"raycasts blocked below", plain, {true, 1, true, false, false}, true, false, 1},
        {"a disabled inner group changes nothing", plain, disabledAllOff, true, true, 1},
        {"a disabled outer group changes nothing", disabledAllOff, plain, true, true, 1},
        {"a disabled group does not stop the walk upwards", {true, 0.5f, false, false, false},
         {false, 1, true, true, true}, false, false, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case keeps nodes of earlier rows out of the raycast.
        UiTestScene ui;
        auto outer = ui.Add("Outer", nullptr, 0, 0, 800, 800, false);
        auto inner = ui.Add("Inner", outer.Get(), 0, 0, 400, 400, false);
        auto btnNode = ui.Add("Btn", inner.Get(), 0, 0, 100, 100);
        auto button = btnNode->AddComponent<Button>();
        Apply(*outer->AddComponent<CanvasGroup>(), c.outer);
        Apply(*inner->AddComponent<CanvasGroup>(), c.inner);

        EXPECT_EQ(button->IsInteractable(), c.interactable);
        // The static lookup from a node must agree with the button's own answer.
        EXPECT_EQ(CanvasGroup::InteractableAt(*btnNode), c.interactable);
        auto hits = ui.events->RaycastAll(UiTestScene::At(0, 0));
        // All three nodes cover the pointer position, yet one hit at most is expected: the
        // button's, not those of the group nodes.
        EXPECT_EQ(hits.size(), c.hit ? 1u : 0u);
        EXPECT_FLOAT_EQ(btnNode->GetComponent<Box>()->DrawColor().a, c.alpha);
    }
}
