#include "engine/ui/CanvasUpdateRegistry.h"

#include <algorithm>

#include "engine/core/Guarded.h"
#include "engine/core/Scene.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {

CanvasUpdateRegistry& CanvasUpdateRegistry::Of(Scene& scene) { return scene.Service<CanvasUpdateRegistry>(); }

void CanvasUpdateRegistry::MarkLayoutRoot(Node& root) {
    for (auto& r : layoutRoots_) {
        if (r.Get() == &root) return;
    }
    layoutRoots_.emplace_back(&root);
}

void CanvasUpdateRegistry::RegisterElement(Component& element) {
    for (auto& e : elements_) {
        if (e.Get() == &element) return;
    }
    elements_.emplace_back(&element);
}

void CanvasUpdateRegistry::PerformUpdateOnce(std::int64_t frame) {
    if (frame == lastFrame_) return;
    lastFrame_ = frame;
    PerformUpdate();
}

void CanvasUpdateRegistry::PerformUpdate() {
    if (running_) return;
    running_ = true;
    std::vector<Ref<Node>> roots;
    roots.swap(layoutRoots_);
    std::vector<Ref<Component>> elements;
    elements.swap(elements_);
    auto step = [&](CanvasUpdate s) {
        for (auto& e : elements) {
            if (!e || !e->IsActiveAndEnabled()) continue;
            if (auto* el = dynamic_cast<ICanvasElement*>(e.Get())) RunGuarded("UI refresh", [&] { el->Rebuild(s); });
        }
    };
    step(CanvasUpdate::Prelayout);
    // Outer roots first: an inner layout then sees its final parent size.
    auto depth = [](const Node& n) {
        int d = 0;
        for (const Node* p = n.Parent(); p; p = p->Parent()) ++d;
        return d;
    };
    std::stable_sort(roots.begin(), roots.end(), [&](const Ref<Node>& a, const Ref<Node>& b) {
        return depth(*a.Get()) < depth(*b.Get());
    });
    for (auto& r : roots) {
        if (r && r->ActiveInHierarchy()) RunGuarded("UI layout", [&] { LayoutRebuilder::ForceRebuildLayoutImmediate(*r); });
    }
    step(CanvasUpdate::Layout);
    step(CanvasUpdate::PostLayout);
    step(CanvasUpdate::PreRender);
    step(CanvasUpdate::LatePreRender);
    running_ = false;
}

}  // namespace engine
