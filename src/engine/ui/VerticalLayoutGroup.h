/*
 * Declares a layout component that works on one axis at a time: index 0 is horizontal, 1 is
 * vertical. The two Calculate calls share one routine and the two Set calls share another, each
 * passing its axis index. The size getters compute nothing and only read three two-element arrays,
 * so the Calculate call for an axis has to come before its sizes are read. The alignment names are
 * listed as text at the end.
 */
#pragma once

#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/serial/FieldEnumNames.h"
#include "engine/ui/ILayoutElement.h"

namespace engine {

// Stacks the active children top to bottom; reports the stack's sizes as its own.
class VerticalLayoutGroup : public Component, public ILayoutElement, public ILayoutController {
public:
    // The values run row by row, three to a row, so value / 3 gives the row and value % 3 the
    // column: MiddleRight is 5, row 1, column 2. Reordering them would break that.
    enum class Alignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
    struct Padding {
        float left = 0, right = 0, top = 0, bottom = 0;
        void Fields(FieldVisitor& v);
    };

    Padding padding;
    float spacing = 0;
    Alignment childAlignment = Alignment::UpperLeft;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    void Fields(FieldVisitor& v) override;

    void CalculateLayoutInputHorizontal() override { CalcAlongAxis(0); }
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1); }
    float MinWidth() const override { return min_[0]; }
    float PreferredWidth() const override { return preferred_[0]; }
    float FlexibleWidth() const override { return flexible_[0]; }
    float MinHeight() const override { return min_[1]; }
    float PreferredHeight() const override { return preferred_[1]; }
    float FlexibleHeight() const override { return flexible_[1]; }

    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1); }

protected:
    void OnActivated() override;
    void OnAfterFrame() override;

private:
    std::vector<Node*> RectChildren() const;
    void ChildSizes(Node& child, int axis, float& min, float& pref, float& flex) const;
    float AlignmentOnAxis(int axis) const;
    float StartOffset(int axis, float requiredWithoutPadding) const;
    void CalcAlongAxis(int axis);
    void SetChildrenAlongAxis(int axis);
    static void SetChildAlongAxis(Node& child, int axis, float pos, float size);

    // The slots start at 0, so a group that has not been calculated yet reports zero sizes.
    float min_[2] = {0, 0};
    float preferred_[2] = {0, 0};
    float flexible_[2] = {0, 0};
};

// An enumerator added to Alignment needs an entry here as well; nothing ties the two lists
// together at compile time.
template <>
struct FieldEnumNames<VerticalLayoutGroup::Alignment> {
    static constexpr std::pair<VerticalLayoutGroup::Alignment, const char*> Values[] = {
        {VerticalLayoutGroup::Alignment::UpperLeft, "UpperLeft"},
        {VerticalLayoutGroup::Alignment::UpperCenter, "UpperCenter"},
        {VerticalLayoutGroup::Alignment::UpperRight, "UpperRight"},
        {VerticalLayoutGroup::Alignment::MiddleLeft, "MiddleLeft"},
        {VerticalLayoutGroup::Alignment::MiddleCenter, "MiddleCenter"},
        {VerticalLayoutGroup::Alignment::MiddleRight, "MiddleRight"},
        {VerticalLayoutGroup::Alignment::LowerLeft, "LowerLeft"},
        {VerticalLayoutGroup::Alignment::LowerCenter, "LowerCenter"},
        {VerticalLayoutGroup::Alignment::LowerRight, "LowerRight"},
    };
};

}  // namespace engine
