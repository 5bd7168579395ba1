#pragma once

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Screen.h"

// A plain raycast target for routing tests.
class Box : public engine::Graphic {};

// An overlay canvas on a 1920x1080 screen with an event system.
struct UiTestScene {
    engine::Scene scene;
    engine::Ref<engine::Node> canvasNode;
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::EventSystem> events;

    UiTestScene() {
        engine::Screen::SetSize(1920, 1080);
        auto es = engine::Node::Create("EventSystem");
        events = es->AddComponent<engine::EventSystem>();
        canvasNode = engine::Node::Create("Canvas");
        canvas = canvasNode->AddComponent<engine::Canvas>();
        canvas->Apply();
    }

    // A box centred at (x, y) of the canvas (origin at the centre), as the last child of parent.
    engine::Ref<engine::Node> Add(const std::string& name, engine::Node* parent, float x, float y, float w, float h,
                                  bool raycast = true) {
        auto n = engine::Node::Create(name, parent ? parent : canvasNode.Get());
        n->SetAnchoredPosition({x, y});
        n->SetSizeDelta({w, h});
        if (raycast) n->AddComponent<Box>();
        return n;
    }

    // Screen point of a canvas point (overlay at scale 1: centre at 960, 540).
    static engine::Vec2 At(float x, float y) { return {960 + x, 540 + y}; }
};
