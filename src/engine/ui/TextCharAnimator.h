#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace engine {

// Per-character colour control of a text: alpha of one character keeping its colour, and a
// reset of every character to its own colour, fully opaque. Changes are committed at once.
// Indexes outside the text throw std::out_of_range; a destroyed text throws NullReferenceError.
class TextCharAnimator {
public:
    explicit TextCharAnimator(Ref<Text> text) : text_(std::move(text)) {}

    const Ref<Text>& GetText() const { return text_; }
    int CharacterCount() const { return text_->CharacterCount(); }
    float GetCharAlpha(int index) const;
    void SetCharAlpha(int index, float alpha);
    // Re-reads the layout and shows every character in its own colour, fully opaque.
    void Reset();

    // For fades that may outlive a text's current content: out-of-range indexes read as
    // fallback and are not written.
    static float CharAlphaOr(Text& text, int index, float fallback);
    static bool TrySetCharAlpha(Text& text, int index, float alpha);

private:
    CharacterInfo& Char(int index) const;
    Ref<Text> text_;
};

}  // namespace engine
