#pragma once

#include "engine/ui/ScrollRect.h"

namespace moxly {

// A scroll view whose vertical scrollbar handle keeps a fixed share of its track.
class ScrollRectFixBar : public engine::ScrollRect {
public:
    float BarSize = 0.1f;  // 0.01 to 1

    void Fields(engine::FieldVisitor& v) override;

    void Rebuild(engine::CanvasUpdate executing) override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

protected:
    void OnAfterFrame() override;

private:
    void FixBar();
};

}  // namespace moxly
