#pragma once

namespace engine {

// The steps of the UI refresh at the end of each frame, in order.
enum class CanvasUpdate { Prelayout, Layout, PostLayout, PreRender, LatePreRender };

// An element that wants to take part in the next UI refresh.
class ICanvasElement {
public:
    virtual ~ICanvasElement() = default;
    virtual void Rebuild(CanvasUpdate step) = 0;
};

}  // namespace engine
