/*
 * Sets the whole line as text at once and then uncovers it by raising the alpha of one character
 * after another. Begin resets the counters and hides the line, OnFrame moves shown_ on by the
 * clock and has Reveal recolour the vertices, and after the hold time Begin takes the next line,
 * wrapping to the first.
 */
#include "DemoTypewriter.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Input.h"

ENGINE_REGISTER_COMPONENT(DemoTypewriter, 0);

void DemoTypewriter::OnActivated() { Begin(0); }

void DemoTypewriter::Begin(int line) {
    if (!target || lines.empty()) return;
    line_ = line % static_cast<int>(lines.size());
    shown_ = 0;
    clock_ = 0;
    target->SetText(lines[static_cast<std::size_t>(line_)]);
    Reveal();
}

void DemoTypewriter::Reveal() {
    auto& info = target->MutableTextInfo();
    for (int i = 0; i < static_cast<int>(info.characterInfo.size()); ++i) {
        auto& ci = info.characterInfo[static_cast<std::size_t>(i)];
        std::uint8_t a = i < shown_ ? ci.color.a : 0;
        for (auto& v : ci.vertexColors) v = engine::Color32(ci.color.r, ci.color.g, ci.color.b, a);
    }
    target->UpdateVertexData();
}

void DemoTypewriter::OnFrame() {
    if (!target || lines.empty()) return;
    clock_ += engine::Time::Delta();
    int count = target->CharacterCount();
    // Holding the fast key shows the rest of the line at once.
    if (shown_ < count && engine::Input::Current().IsPressed("DFast")) {
        // Stops one short, with the clock already due, so that the block below shows the last
        // character and runs the usual end-of-line steps in this same frame.
        shown_ = count - 1;
        clock_ = gap;
    }
    if (shown_ < count) {
        // One character per frame at most, like the dialogue windows.
        if (clock_ >= gap) {
            clock_ -= gap;
            ++shown_;
            Reveal();
            if (shown_ == count) {
                clock_ = 0;
                engine::Log::Info("demo: line " + std::to_string(line_ + 1) + " typed");
            }
        }
    } else if (clock_ >= hold) {
        Begin(line_ + 1);
    }
}
