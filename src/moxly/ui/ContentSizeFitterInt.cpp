/*
 * Both axes go through the one shared FitAxis call with its last argument set to true, and record
 * into this class's own tracker rather than the base's.
 */
#include "moxly/ui/ContentSizeFitterInt.h"

#include "engine/core/ExecutionOrder.h"
#include "engine/core/TypeRegistry.h"

namespace moxly {

ENGINE_REGISTER_COMPONENT(moxly::ContentSizeFitterInt, engine::ExecutionOrder::Default);

engine::Node& ContentSizeFitterInt::RectTransform() {
    if (!m_Rect) m_Rect = NodeRef();
    return *m_Rect;
}

void ContentSizeFitterInt::OnDeactivated() {
    m_Tracker.Clear();
    ContentSizeFitter::OnDeactivated();
}

void ContentSizeFitterInt::SetLayoutHorizontal() {
    // Only this pass clears the tracker, so it has to run before the vertical one, which adds to
    // it.
    m_Tracker.Clear();
    HandleSelfFittingAlongAxisInt(0);
}

void ContentSizeFitterInt::SetLayoutVertical() { HandleSelfFittingAlongAxisInt(1); }

void ContentSizeFitterInt::HandleSelfFittingAlongAxisInt(int axis) { FitAxis(RectTransform(), axis, m_Tracker, true); }

}  // namespace moxly
