#pragma once

#include "engine/core/Node.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/DrivenRectTransformTracker.h"

namespace moxly {

// A content-size fitter that sizes its rectangle in whole units, rounding the fitted size up.
class ContentSizeFitterInt : public engine::ContentSizeFitter {
public:
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

    const engine::DrivenRectTransformTracker& IntTracker() const { return m_Tracker; }

protected:
    void OnDeactivated() override;

private:
    void HandleSelfFittingAlongAxisInt(int axis);
    engine::Node& RectTransform();

    engine::Ref<engine::Node> m_Rect;
    engine::DrivenRectTransformTracker m_Tracker;
};

}  // namespace moxly
