/*
 * Reads and writes the alpha of single characters in the vertex colours of a Text. Fetching the
 * text info brings the layout up to date first, so indexes are checked against the current
 * content, and each write ends in UpdateVertexData. The instance methods check through Char, which
 * throws, while the static ones answer with the fallback or false.
 */
#include "engine/ui/TextCharAnimator.h"

#include <stdexcept>
#include <string>

namespace engine {

CharacterInfo& TextCharAnimator::Char(int index) const {
    TextInfo& info = text_->MutableTextInfo();
    if (index < 0 || index >= info.characterCount) {
        throw std::out_of_range("character " + std::to_string(index) + " out of range for a text of " +
                                std::to_string(info.characterCount));
    }
    return info.characterInfo[static_cast<std::size_t>(index)];
}

// The first corner stands for all four, since SetCharAlpha writes them alike; a byte of 51 reads
// as 0.2.
float TextCharAnimator::GetCharAlpha(int index) const { return Char(index).vertexColors[0].a / 255.0f; }

void TextCharAnimator::SetCharAlpha(int index, float alpha) {
    Char(index);  // the range check
    TrySetCharAlpha(*text_, index, alpha);
}

float TextCharAnimator::CharAlphaOr(Text& text, int index, float fallback) {
    const TextInfo& info = text.GetTextInfo();
    if (index < 0 || index >= info.characterCount) return fallback;
    return info.characterInfo[static_cast<std::size_t>(index)].vertexColors[0].a / 255.0f;
}

bool TextCharAnimator::TrySetCharAlpha(Text& text, int index, float alpha) {
    TextInfo& info = text.MutableTextInfo();
    if (index < 0 || index >= info.characterCount) return false;
    std::uint8_t a = Color32::ToByte(alpha);
    for (auto& v : info.characterInfo[static_cast<std::size_t>(index)].vertexColors) v.a = a;
    text.UpdateVertexData();
    return true;
}

void TextCharAnimator::Reset() {
    TextInfo& info = text_->MutableTextInfo();
    for (auto& c : info.characterInfo) {
        Color32 own = c.color;
        // The character's own alpha is overridden too, so a half-transparent colour comes back
        // opaque.
        own.a = 255;
        c.vertexColors = {own, own, own, own};
    }
    text_->UpdateVertexData();
}

}  // namespace engine
