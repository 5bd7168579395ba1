/*
 * Checks a scroll view, a size fitter and an input module on nodes built in code, without scene
 * files. Layout is driven either by running a scene frame or by calling the rebuild directly, and
 * the result is then read from the scrollbar or the node's rectangle. The input module is fed
 * through the scene's Input service, whose events show up after the next frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Scrollbar.h"
#include "moxly/ui/ContentSizeFitterInt.h"
#include "moxly/ui/ScrollRectFixBar.h"
#include "moxly/ui/StandaloneInputModuleCustom.h"

using namespace engine;
using moxly::ContentSizeFitterInt;

TEST(ScrollRectFixBar, HandleKeepsItsSize) {
    Scene scene;
    auto view = Node::Create("View");
    view->SetSizeDelta({200, 100});
    auto scroll = view->AddComponent<moxly::ScrollRectFixBar>();
    auto content = Node::Create("Content", view.Get());
    content->SetSizeDelta({200, 1000});  // ten times the view
    scroll->content = content;
    auto barNode = Node::Create("Bar");
    auto bar = barNode->AddComponent<Scrollbar>();
    scroll->SetVerticalScrollbar(bar);
    scene.Frame(0.016);
    EXPECT_FLOAT_EQ(bar->Size(), 0.1f);
    scroll->BarSize = 0.25f;
    // Rebuilding at PostLayout applies a new BarSize without waiting for a frame.
    scroll->Rebuild(CanvasUpdate::PostLayout);
    EXPECT_FLOAT_EQ(bar->Size(), 0.25f);
    scroll->SetLayoutVertical();
    // Layout and scrolling are two further occasions to recompute the bar. The ratio of view to
    // content is 100 / 1000 = 0.1, so a result of 0.25 shows that BarSize still wins.
    scroll->SetVerticalNormalizedPosition(0.3f);
    scene.Frame(0.016);
    EXPECT_FLOAT_EQ(bar->Size(), 0.25f);
    // Without a vertical scrollbar nothing is set (and nothing fails).
    scroll->SetVerticalScrollbar(nullptr);
    auto hbar = Node::Create("H")->AddComponent<Scrollbar>();
    scroll->SetHorizontalScrollbar(hbar);
    scroll->Rebuild(CanvasUpdate::PostLayout);
    EXPECT_FLOAT_EQ(hbar->Size(), 1.0f);  // left to the base: content as wide as the view
}

TEST(ContentSizeFitterInt, RoundsUpPerAxis) {
    Scene scene;
    struct Case {
        ContentSizeFitterInt::FitMode mode;
        float min, preferred;
        float expected;
    };
    // With PreferredSize, 120.4 becomes 121 and 3.2 becomes 4, while a whole 3.0 stays 3.
    // Unconstrained keeps the 77 the node started with.
    const Case cases[] = {
        {ContentSizeFitterInt::FitMode::PreferredSize, 10, 120.4f, 121},
        {ContentSizeFitterInt::FitMode::PreferredSize, 0, 3.0f, 3},
        {ContentSizeFitterInt::FitMode::PreferredSize, 0, 3.2f, 4},
        {ContentSizeFitterInt::FitMode::MinSize, 50, 120.4f, 50},
        {ContentSizeFitterInt::FitMode::Unconstrained, 50, 120.4f, 77},
    };
    for (const auto& c : cases) {
        auto n = Node::Create("N");
        n->SetSizeDelta({77, 77});
        auto le = n->AddComponent<LayoutElement>();
        // Both axes get the same numbers, so a fitter that touched the height too would move it
        // away from 77.
        le->minWidth = le->minHeight = c.min;
        le->preferredWidth = le->preferredHeight = c.preferred;
        auto fitter = n->AddComponent<ContentSizeFitterInt>();
        fitter->horizontalFit = c.mode;
        LayoutRebuilder::ForceRebuildLayoutImmediate(*n);
        EXPECT_FLOAT_EQ(n->RectSize().x, c.expected);
        EXPECT_FLOAT_EQ(n->RectSize().y, 77);  // vertical left free
        unsigned driven = fitter->IntTracker().DrivenOn(*n);
        EXPECT_EQ(driven, c.mode == ContentSizeFitterInt::FitMode::Unconstrained ? 0u : 1u);
        // Deactivating the node must release what the fitter was driving, so the tracker ends up
        // empty for the fitted cases as well.
        n->SetActive(false);
        EXPECT_TRUE(fitter->IntTracker().Entries().empty());
    }
}

TEST(StandaloneInputModuleCustom, ReadsExistingPointerDataOnly) {
    Scene scene;
    auto node = Node::Create("EventSystem");
    node->AddComponent<EventSystem>();
    auto module = node->AddComponent<moxly::StandaloneInputModuleCustom>();
    // Asking before any pointer event returns null and creates no entry. After the move below,
    // pointer 0 has data while pointer 1 still has none.
    EXPECT_EQ(module->GetPointerDataPublic(0), nullptr);
    scene.Service<Input>().PointerMove({5, 6});
    scene.Frame(0.016);
    ASSERT_NE(module->GetPointerDataPublic(0), nullptr);
    EXPECT_EQ(module->GetPointerDataPublic(0)->position, (Vec2{5, 6}));
    EXPECT_EQ(module->GetPointerDataPublic(1), nullptr);
}
