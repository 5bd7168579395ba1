/*
 * Supplies hand-set sizes to the layout system; each getter returns its public field unchanged,
 * with nothing computed or cached.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/ILayoutElement.h"

namespace engine {

// Sizes set by hand; -1 leaves a size to the node's other elements.
class LayoutElement : public Component, public ILayoutElement {
public:
    bool ignoreLayout = false;
    // Negative means no opinion, unlike the interface's own default of 0 for minimum and preferred
    // sizes.
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
    // One above the interface's default of 0, so a size set here outranks an Image's on the same
    // node.
    int layoutPriority = 1;

    void Fields(FieldVisitor& v) override;

    float MinWidth() const override { return minWidth; }
    float PreferredWidth() const override { return preferredWidth; }
    float FlexibleWidth() const override { return flexibleWidth; }
    float MinHeight() const override { return minHeight; }
    float PreferredHeight() const override { return preferredHeight; }
    float FlexibleHeight() const override { return flexibleHeight; }
    int LayoutPriority() const override { return layoutPriority; }
};

}  // namespace engine
