#include "moxly/ui/ContentSizeFitterInt.h"

#include <cmath>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/LayoutUtility.h"

namespace moxly {

ENGINE_REGISTER_COMPONENT(moxly::ContentSizeFitterInt, 0);

using engine::DrivenRectTransformTracker;

engine::Node& ContentSizeFitterInt::RectTransform() {
    if (!m_Rect) m_Rect = NodeRef();
    return *m_Rect;
}

void ContentSizeFitterInt::OnDeactivated() {
    m_Tracker.Clear();
    ContentSizeFitter::OnDeactivated();
}

void ContentSizeFitterInt::SetLayoutHorizontal() {
    m_Tracker.Clear();
    HandleSelfFittingAlongAxisInt(0);
}

void ContentSizeFitterInt::SetLayoutVertical() { HandleSelfFittingAlongAxisInt(1); }

void ContentSizeFitterInt::HandleSelfFittingAlongAxisInt(int axis) {
    FitMode fit = axis == 0 ? horizontalFit : verticalFit;
    engine::Node& rect = RectTransform();
    if (fit == FitMode::Unconstrained) {
        m_Tracker.Add(rect, DrivenRectTransformTracker::None);
        return;
    }
    m_Tracker.Add(rect, axis == 0 ? DrivenRectTransformTracker::SizeDeltaX : DrivenRectTransformTracker::SizeDeltaY);
    float size = fit == FitMode::MinSize ? engine::LayoutUtility::GetMinSize(rect, axis)
                                         : engine::LayoutUtility::GetPreferredSize(rect, axis);
    engine::LayoutUtility::SetSizeWithCurrentAnchors(rect, axis, std::ceil(size));
}

}  // namespace moxly
