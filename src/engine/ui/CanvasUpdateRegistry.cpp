#include "engine/ui/CanvasUpdateRegistry.h"

#include <algorithm>

#include "engine/core/Guarded.h"
#include "engine/core/Scene.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {

CanvasUpdateRegistry& CanvasUpdateRegistry::Of(Scene& scene) { return scene.Service<CanvasUpdateRegistry>(); }

void CanvasUpdateRegistry::MarkLayoutRoot(Node& root) {
    if (rootSet_.insert(&root).second) layoutRoots_.emplace_back(&root);
}

void CanvasUpdateRegistry::RegisterElement(Component& element) {
    if (elementSet_.insert(&element).second) elements_.emplace_back(&element);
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
    rootSet_.clear();
    std::vector<Ref<Component>> elements;
    elements.swap(elements_);
    elementSet_.clear();
    auto step = [&](CanvasUpdate s) {
        for (auto& e : elements) {
            if (!e || !e->IsActiveAndEnabled()) continue;
            if (auto* el = dynamic_cast<ICanvasElement*>(e.Get())) RunGuarded("UI refresh", [&] { el->Rebuild(s); });
        }
    };
    step(CanvasUpdate::Prelayout);
    // Outer roots first: an inner layout then sees its final parent size.
    std::vector<std::pair<int, Ref<Node>>> byDepth;
    byDepth.reserve(roots.size());
    for (auto& r : roots) {
        int d = 0;
        for (const Node* p = r.Get()->Parent(); p; p = p->Parent()) ++d;
        byDepth.emplace_back(d, std::move(r));
    }
    std::stable_sort(byDepth.begin(), byDepth.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [d, r] : byDepth) {
        if (r && r->ActiveInHierarchy()) RunGuarded("UI layout", [&] { LayoutRebuilder::ForceRebuildLayoutImmediate(*r); });
    }
    step(CanvasUpdate::Layout);
    step(CanvasUpdate::PostLayout);
    step(CanvasUpdate::PreRender);
    step(CanvasUpdate::LatePreRender);
    running_ = false;
}

}  // namespace engine
