#pragma once

#include <utility>

#include "engine/core/Component.h"
#include "engine/serial/FieldEnumNames.h"
#include "engine/ui/DrivenRectTransformTracker.h"
#include "engine/ui/ILayoutElement.h"

namespace engine {

// Sizes its own rectangle to the minimum or preferred size that the node's layout elements
// report, per axis.
class ContentSizeFitter : public Component, public ILayoutController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void Fields(FieldVisitor& v) override;

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
    bool IsSelfController() const override { return true; }

    const DrivenRectTransformTracker& Tracker() const { return tracker_; }

protected:
    void OnActivated() override;
    void OnDeactivated() override;
    // Layouts can change without telling anyone (texts, children); asking again each frame is
    // cheap and keeps the size right by the end of the frame.
    void OnAfterFrame() override;
    void HandleSelfFittingAlongAxis(int axis) { FitAxis(GetNode(), axis, tracker_, false); }
    // Fits one axis of rect, recording what it drives in tracker; wholeUnits rounds the size up.
    void FitAxis(Node& rect, int axis, DrivenRectTransformTracker& tracker, bool wholeUnits) const;

    DrivenRectTransformTracker tracker_;
};

template <>
struct FieldEnumNames<ContentSizeFitter::FitMode> {
    static constexpr std::pair<ContentSizeFitter::FitMode, const char*> Values[] = {
        {ContentSizeFitter::FitMode::Unconstrained, "Unconstrained"},
        {ContentSizeFitter::FitMode::MinSize, "MinSize"},
        {ContentSizeFitter::FitMode::PreferredSize, "PreferredSize"},
    };
};

}  // namespace engine
