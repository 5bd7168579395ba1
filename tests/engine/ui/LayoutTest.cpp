/*
 * Checks sizes and positions worked out by layout groups, size fitters and scroll views. Changes
 * to components take effect when a layout pass runs: either at once through a forced rebuild or
 * late in a scene frame. Setting a scroll position or a scrollbar value, by contrast, moves the
 * content straight away.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace engine;

TEST(Layout, VerticalGroupWithFitterStacksChildren) {
    UiTestScene ui;
    auto content = ui.Add("Content", nullptr, 0, 0, 300, 0, false);
    auto group = content->AddComponent<VerticalLayoutGroup>();
    group->padding = {10, 10, 5, 5};
    group->spacing = 4;
    group->childForceExpandHeight = false;
    auto fitter = content->AddComponent<ContentSizeFitter>();
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (float h : {20.0f, 30.0f}) {
        auto row = ui.Add("Row", content.Get(), 0, 0, 0, 0, false);
        auto le = row->AddComponent<LayoutElement>();
        le->preferredHeight = h;
    }
    // An inactive child must take no space; if counted, its height of 1000 would swamp the sum
    // below.
    auto hidden = ui.Add("Hidden", content.Get(), 0, 0, 0, 0, false);
    hidden->AddComponent<LayoutElement>()->preferredHeight = 1000;
    hidden->SetActive(false);
    LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
    EXPECT_FLOAT_EQ(content->RectSize().y, 5 + 20 + 4 + 30 + 5);
    auto r0 = content->Child(0), r1 = content->Child(1);
    // The width is the parent's 300 less 10 of padding on either side.
    EXPECT_FLOAT_EQ(r0->RectSize().x, 280);
    EXPECT_FLOAT_EQ(r0->RectSize().y, 20);
    // Positions are measured from the parent's top left corner to the child's centre. The first
    // row sits 5 of padding and half its height of 20 down, at -15; the second is at -5 - 20 - 4 -
    // 15 = -44.
    EXPECT_FLOAT_EQ(r0->AnchoredPosition().y, -5 - 10);
    EXPECT_FLOAT_EQ(r1->AnchoredPosition().y, -5 - 20 - 4 - 15);
    EXPECT_FLOAT_EQ(r0->AnchoredPosition().x, 10 + 140);
    // The fitter claims only the axis it fits, so the width stays free for others to set.
    EXPECT_NE(fitter->Tracker().DrivenOn(*content) & DrivenRectTransformTracker::SizeDeltaY, 0u);
    EXPECT_EQ(fitter->Tracker().DrivenOn(*content) & DrivenRectTransformTracker::SizeDeltaX, 0u);
}

TEST(Layout, TextReportsItsPreferredSizeAndFramesRefreshLayout) {
    UiTestScene ui;
    auto node = ui.Add("T", nullptr, 0, 0, 10, 10, false);
    auto text = node->AddComponent<Text>();
    auto fitter = node->AddComponent<ContentSizeFitter>();
    fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    text->SetText("一二三");
    ui.scene.Frame(0.016);  // the canvas refreshes layouts late in the frame
    EXPECT_NEAR(node->RectSize().x, text->PreferredWidth(), 0.001f);
    EXPECT_GT(node->RectSize().y, 0);
    EXPECT_EQ(text->GetTextInfo().lineCount, 1);
}

TEST(Layout, ScrollRectNormalisedPositionAndScrollbar) {
    UiTestScene ui;
    auto view = ui.Add("View", nullptr, 0, 0, 200, 100, false);
    auto scroll = view->AddComponent<ScrollRect>();
    auto content = ui.Add("Content", view.Get(), 0, 0, 200, 1000, false);
    // Anchors and pivot at the top edge make y = 0 mean aligned with the top of the view; a larger
    // y moves the content up and shows lower parts.
    content->SetAnchorMin({0, 1});
    content->SetAnchorMax({1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 1000});
    content->SetAnchoredPosition({0, 0});
    scroll->content = content;
    scroll->horizontal = false;
    auto barNode = ui.Add("Bar", nullptr, 300, 0, 20, 100, false);
    auto handle = ui.Add("Handle", barNode.Get(), 0, 0, 0, 0, false);
    auto bar = barNode->AddComponent<Scrollbar>();
    bar->handleRect = handle;
    scroll->SetVerticalScrollbar(bar);
    struct Case {
        float set;
        float contentY;
    };
    // 0 is the bottom of the content, 1 the top.
    for (const Case& c : {Case{1, 0}, Case{0, 900}, Case{0.5f, 450}}) {
        scroll->SetVerticalNormalizedPosition(c.set);
        EXPECT_NEAR(content->AnchoredPosition().y, c.contentY, 0.01f);
        EXPECT_NEAR(scroll->VerticalNormalizedPosition(), c.set, 0.001f);
    }
    ui.scene.Frame(0.016);
    // The frame brings the bar up to date: its size is the visible share, 100 / 1000.
    EXPECT_NEAR(bar->Size(), 0.1f, 0.001f);
    EXPECT_NEAR(bar->Value(), 0.5f, 0.001f);
    // Moving the scrollbar scrolls the content; content pushed past its end is put back.
    bar->SetValue(1);
    EXPECT_NEAR(content->AnchoredPosition().y, 0, 0.01f);
    // Pulls the content's top 300 below the top of the view.
    content->SetAnchoredPosition({0, -300});
    ui.scene.Frame(0.016);
    EXPECT_NEAR(content->AnchoredPosition().y, 0, 0.01f);
}
