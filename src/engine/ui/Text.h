#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Rect.h"
#include "engine/core/Vec2.h"
#include "engine/text/TextAlignment.h"
#include "engine/text/TextInfo.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"

namespace engine {

// A rich-text element. Setting the text, size or colour lays it out again on the next read
// of its text info (or at once with ForceMeshUpdate). The per-character vertex colours in the
// text info are writable; UpdateVertexData commits them for drawing. A change of the
// rectangle alone lays the text out again but keeps those colours.
class Text : public Graphic, public ILayoutElement {
public:
    Text();
    ~Text() override;

    void Fields(FieldVisitor& v) override;
    void OnAfterLoad() override;

    const std::string& GetText() const { return text_; }
    void SetText(std::string text);

    float FontSize() const { return settings_.fontSize; }
    void SetFontSize(float size);
    HorizontalAlignment GetHorizontalAlignment() const { return settings_.horizontal; }
    VerticalAlignment GetVerticalAlignment() const { return settings_.vertical; }
    void SetAlignment(HorizontalAlignment h, VerticalAlignment v);
    bool WordWrap() const { return settings_.wordWrap; }
    void SetWordWrap(bool wrap);
    float LineSpacing() const { return settings_.lineSpacing; }
    void SetLineSpacing(float spacing);
    bool RichText() const { return settings_.richText; }
    void SetRichText(bool rich);
    void SetColor(Color c) override;

    // Lays the text out now against the current rectangle; the vertex colours start over from
    // each character's own colour.
    void ForceMeshUpdate();
    // The layout, brought up to date first when something changed.
    const TextInfo& GetTextInfo();
    TextInfo& MutableTextInfo();
    int CharacterCount() { return GetTextInfo().characterCount; }
    // Commits changed vertex colours for drawing.
    void UpdateVertexData() { Touch(); ++colorVersion_; }
    std::uint64_t ColorVersion() const { return colorVersion_; }

    // Index in the text info's links of the link under a screen point, or -1. The camera is
    // that of the canvas (ignored under an overlay canvas).
    int FindIntersectingLink(Vec2 screenPoint, const Camera* camera);
    // The screen point at the middle of the first drawn character of link `linkIndex`, where
    // a pointer chooses it; false when the text has no such link or it draws nothing.
    bool LinkScreenPoint(int linkIndex, Vec2& screen);

    // Layout sizes: preferred width unwrapped, preferred height wrapped at the current width.
    float MinWidth() const override { return 0; }
    float PreferredWidth() const override;
    float MinHeight() const override { return 0; }
    float PreferredHeight() const override;

protected:
    void OnActivated() override;

private:
    void MarkDirty();
    void EnsureLayout();

    std::string text_;
    TextLayoutSettings settings_;
    mutable TextLayout layout_;  // its buffers are scratch space, also for the size queries
    TextInfo info_;
    bool dirty_ = true;
    Rect laidOutRect_{};
    std::uint64_t colorVersion_ = 0;
    mutable float prefWidth_ = -1;
    mutable float prefHeight_ = -1;
    mutable float prefHeightWidth_ = -1;  // the width prefHeight_ was computed for
};

}  // namespace engine
