/*
 * Puts BarSize back on the vertical scrollbar after four base steps: the frame hook, the rebuild
 * and the two layout passes.
 */
#include "moxly/ui/ScrollRectFixBar.h"

#include "engine/core/ExecutionOrder.h"
#include "engine/core/TypeRegistry.h"
#include "engine/serial/FieldVisitor.h"

namespace moxly {

ENGINE_REGISTER_COMPONENT(moxly::ScrollRectFixBar, engine::ExecutionOrder::Default);

void ScrollRectFixBar::Fields(engine::FieldVisitor& v) {
    ScrollRect::Fields(v);
    v.Field("BarSize", BarSize);
}

void ScrollRectFixBar::FixBar() {
    // A view without a vertical scrollbar is left as it is.
    if (auto bar = VerticalScrollbar()) bar->SetSize(BarSize);
}

void ScrollRectFixBar::OnAfterFrame() {
    ScrollRect::OnAfterFrame();
    // The base goes first, here and in the overrides below, so that BarSize is the last size set
    // in the step.
    FixBar();
}

void ScrollRectFixBar::Rebuild(engine::CanvasUpdate executing) {
    ScrollRect::Rebuild(executing);
    FixBar();
}

void ScrollRectFixBar::SetLayoutHorizontal() {
    ScrollRect::SetLayoutHorizontal();
    FixBar();
}

void ScrollRectFixBar::SetLayoutVertical() {
    ScrollRect::SetLayoutVertical();
    FixBar();
}

}  // namespace moxly
