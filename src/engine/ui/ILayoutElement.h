#pragma once

namespace engine {

// Something that tells the layout system its sizes along each axis (0 horizontal, 1 vertical).
// A negative value means "no opinion".
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float MinWidth() const { return 0; }
    virtual float PreferredWidth() const { return 0; }
    virtual float FlexibleWidth() const { return -1; }
    virtual float MinHeight() const { return 0; }
    virtual float PreferredHeight() const { return 0; }
    virtual float FlexibleHeight() const { return -1; }
    // The highest priority on a node decides; equal priorities take the largest value.
    virtual int LayoutPriority() const { return 0; }
};

// Something that sets rectangles during a layout pass: horizontal first, then vertical.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
    // Self controllers (size fitters) run before the other controllers of their node.
    virtual bool IsSelfController() const { return false; }
};

}  // namespace engine
