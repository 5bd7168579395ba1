/*
 * Collects layout roots and elements during the frame and works through them in one refresh.
 * Marking stamps the object with the current round, which filters out duplicates without a search.
 * PerformUpdate takes both lists, opens a new round, then runs the prelayout step, the layouts and
 * the remaining steps in that order.
 */
#include "engine/ui/CanvasUpdateRegistry.h"

#include <algorithm>

#include "engine/core/Guarded.h"
#include "engine/core/Scene.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {

namespace {

// Rounds of every registry, numbered once: marks of one scene's rounds never match another's.
std::uint64_t NextRound() {
    static std::uint64_t last = 0;
    return ++last;
}

}  // namespace

CanvasUpdateRegistry::CanvasUpdateRegistry() : round_(NextRound()) {}

CanvasUpdateRegistry& CanvasUpdateRegistry::Of(Scene& scene) { return scene.Service<CanvasUpdateRegistry>(); }

void CanvasUpdateRegistry::MarkLayoutRoot(Node& root) {
    if (root.refreshRound_ == round_) return;
    root.refreshRound_ = round_;
    layoutRoots_.emplace_back(&root);
}

void CanvasUpdateRegistry::RegisterElement(Component& element) {
    if (element.refreshRound_ == round_) return;
    element.refreshRound_ = round_;
    elements_.emplace_back(&element);
}

void CanvasUpdateRegistry::PerformUpdateOnce(std::int64_t frame) {
    // Frame -1 stands for no refresh yet. A direct PerformUpdate leaves this number alone, so the
    // canvases still run theirs in the same frame.
    if (frame == lastFrame_) return;
    lastFrame_ = frame;
    PerformUpdate();
}

void CanvasUpdateRegistry::PerformUpdate() {
    // A rebuild that asks for a refresh from inside one is turned away; its marks wait for the
    // next.
    if (running_) return;
    running_ = true;
    std::vector<Ref<Node>> roots;
    // Swapping leaves empty lists behind, so marks made by a rebuild do not change the lists being
    // walked.
    roots.swap(layoutRoots_);
    std::vector<Ref<Component>> elements;
    elements.swap(elements_);
    // What is marked from here on is marked anew, for the next refresh.
    round_ = NextRound();
    auto step = [&](CanvasUpdate s) {
        for (auto& e : elements) {
            // Tested in every step, because an earlier step may have destroyed or disabled the
            // element.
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
    // Stable, so roots at equal depth keep the order in which they were marked.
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
