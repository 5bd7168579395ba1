#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneService.h"
#include "engine/ui/CanvasUpdate.h"

namespace engine {

class Scene;

// The UI refresh of a scene: layout roots marked since the last refresh are rebuilt, and
// registered elements get the refresh steps around it. The canvases run it late in every
// frame (after every other component's OnAfterFrame, before end-of-frame continuations);
// tests may run it directly.
class CanvasUpdateRegistry : public SceneService {
public:
    CanvasUpdateRegistry();
    static CanvasUpdateRegistry& Of(Scene& scene);

    void MarkLayoutRoot(Node& root);
    // The component must also be an ICanvasElement.
    void RegisterElement(Component& element);
    void PerformUpdate();
    // Runs the refresh once per frame however many canvases ask.
    void PerformUpdateOnce(std::int64_t frame);

private:
    // In the order marked. Those marked in this round carry its number, which no other round
    // of any registry has, so marking again is one compare.
    std::vector<Ref<Node>> layoutRoots_;
    std::vector<Ref<Component>> elements_;
    std::uint64_t round_;
    std::int64_t lastFrame_ = -1;
    bool running_ = false;
};

}  // namespace engine
