#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

// Types lines into a text one character at a time (one every gap seconds of game time), holds
// each finished line for a moment and goes on to the next. Holding "DFast" finishes a line.
class DemoTypewriter : public engine::Component {
public:
    engine::Ref<engine::Text> target;
    std::vector<std::string> lines;
    float gap = 0.05f;
    float hold = 1.5f;

    int Shown() const { return shown_; }
    int LineIndex() const { return line_; }

protected:
    void OnActivated() override;
    void OnFrame() override;

private:
    void Begin(int line);
    void Reveal();

    int line_ = 0;
    int shown_ = 0;
    float clock_ = 0;
};
