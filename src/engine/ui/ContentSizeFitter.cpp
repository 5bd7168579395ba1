/*
 * Drives a rectangle's width and height from the sizes its layout elements report. It marks its
 * node for rebuild on activation and after each frame; the layout pass then calls the horizontal
 * step and the vertical step, each of which records what it drives and sets the size. Deactivation
 * drops the records.
 */
#include "engine/ui/ContentSizeFitter.h"

#include <cmath>

#include "engine/core/ExecutionOrder.h"
#include "engine/core/TypeRegistry.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(engine::ContentSizeFitter, engine::ExecutionOrder::Default);

void ContentSizeFitter::Fields(FieldVisitor& v) {
    v.Field("horizontalFit", horizontalFit);
    v.Field("verticalFit", verticalFit);
}

void ContentSizeFitter::OnActivated() { LayoutRebuilder::MarkLayoutForRebuild(GetNode()); }

void ContentSizeFitter::OnDeactivated() { tracker_.Clear(); }

void ContentSizeFitter::OnAfterFrame() { LayoutRebuilder::MarkLayoutForRebuild(GetNode()); }

void ContentSizeFitter::SetLayoutHorizontal() {
    // The tracker is emptied only in this step and the vertical one adds to it, so horizontal has
    // to come first or its record is lost.
    tracker_.Clear();
    HandleSelfFittingAlongAxis(0);
}

void ContentSizeFitter::SetLayoutVertical() { HandleSelfFittingAlongAxis(1); }

void ContentSizeFitter::FitAxis(Node& rect, int axis, DrivenRectTransformTracker& tracker, bool wholeUnits) const {
    FitMode fit = axis == 0 ? horizontalFit : verticalFit;
    if (fit == FitMode::Unconstrained) {
        // The entry names the rectangle but adds no driven property, so the axis stays free to
        // set.
        tracker.Add(rect, DrivenRectTransformTracker::None);
        return;
    }
    tracker.Add(rect, axis == 0 ? DrivenRectTransformTracker::SizeDeltaX : DrivenRectTransformTracker::SizeDeltaY);
    float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(rect, axis) : LayoutUtility::GetPreferredSize(rect, axis);
    // With wholeUnits 12.2 becomes 13; this class's own layout steps pass false and keep the
    // fraction.
    LayoutUtility::SetSizeWithCurrentAnchors(rect, axis, wholeUnits ? std::ceil(size) : size);
}

}  // namespace engine
