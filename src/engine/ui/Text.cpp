/*
 * Holds a string with its layout settings and lays them out lazily into info_. Most setters end in
 * MarkDirty, which only drops cached results; the layout itself runs when a reader reaches
 * EnsureLayout, or at once through ForceMeshUpdate. The preferred sizes do not use info_ and have
 * their own caches, where a negative number means not computed. The two link queries are
 * opposites: one maps a screen point to a link, the other a link to a screen point.
 */
#include "engine/ui/Text.h"

#include <vector>

#include "engine/core/ExecutionOrder.h"
#include "engine/core/TypeRegistry.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(engine::Text, engine::ExecutionOrder::Default);

// settings_ carries its own Color32 copy of the colour for the layout, so it has to be refreshed
// wherever color_ changes.
Text::Text() { settings_.color = Color32::From(color_); }
Text::~Text() = default;

void Text::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    v.Field("text", text_);
    v.Field("fontSize", settings_.fontSize);
    v.Field("horizontalAlignment", settings_.horizontal);
    v.Field("verticalAlignment", settings_.vertical);
    v.Field("wordWrap", settings_.wordWrap);
    v.Field("lineSpacing", settings_.lineSpacing);
    v.Field("richText", settings_.richText);
}

void Text::OnAfterLoad() {
    // The negated test also catches NaN, which a plain "< 0" would let through.
    if (!(settings_.fontSize >= 0)) settings_.fontSize = 0;
    settings_.color = Color32::From(color_);
    MarkDirty();
}

void Text::MarkDirty() {
    dirty_ = true;
    prefWidth_ = -1;
    prefHeight_ = -1;
    Touch();
    // Without a node there is nothing to rebuild yet; OnActivated marks the text again.
    if (NodeRef()) LayoutRebuilder::MarkLayoutForRebuild(GetNode());
}

void Text::OnActivated() { MarkDirty(); }

void Text::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    MarkDirty();
}

void Text::SetFontSize(float size) {
    if (!(size >= 0)) size = 0;
    if (size == settings_.fontSize) return;
    settings_.fontSize = size;
    MarkDirty();
}

void Text::SetAlignment(HorizontalAlignment h, VerticalAlignment v) {
    settings_.horizontal = h;
    settings_.vertical = v;
    MarkDirty();
}

void Text::SetWordWrap(bool wrap) {
    settings_.wordWrap = wrap;
    MarkDirty();
}

void Text::SetLineSpacing(float spacing) {
    settings_.lineSpacing = spacing;
    MarkDirty();
}

void Text::SetRichText(bool rich) {
    settings_.richText = rich;
    MarkDirty();
}

void Text::SetColor(Color c) {
    if (c == color_) return;
    Graphic::SetColor(c);
    settings_.color = Color32::From(c);
    MarkDirty();
}

void Text::ForceMeshUpdate() {
    settings_.rect = NodeRef() ? GetNode().LocalRect() : Rect{};
    layout_.Layout(text_, settings_, info_);
    // Remembered so that EnsureLayout can notice a resize, which reaches no setter here.
    laidOutRect_ = settings_.rect;
    dirty_ = false;
    ++colorVersion_;
    Touch();
}

void Text::EnsureLayout() {
    // After a change of content or settings the written colours are dropped, since an index may
    // now mean another character.
    if (dirty_) {
        ForceMeshUpdate();
        return;
    }
    Rect r = NodeRef() ? GetNode().LocalRect() : Rect{};
    if (r == laidOutRect_) return;
    // Same text in a new rectangle: keep what effects wrote into the colours.
    std::vector<std::array<Color32, 4>> colors;
    colors.reserve(info_.characterInfo.size());
    // Copied before ForceMeshUpdate, which overwrites the colours in info_.
    for (auto& c : info_.characterInfo) colors.push_back(c.vertexColors);
    ForceMeshUpdate();
    // Bounded by both counts, so a layout that yields a different number of characters is not
    // overrun.
    for (std::size_t i = 0; i < colors.size() && i < info_.characterInfo.size(); ++i) {
        info_.characterInfo[i].vertexColors = colors[i];
    }
}

const TextInfo& Text::GetTextInfo() {
    EnsureLayout();
    return info_;
}

TextInfo& Text::MutableTextInfo() {
    EnsureLayout();
    return info_;
}

float Text::PreferredWidth() const {
    if (prefWidth_ < 0) prefWidth_ = layout_.PreferredWidth(text_, settings_);
    return prefWidth_;
}

float Text::PreferredHeight() const {
    float w = NodeRef() ? GetNode().RectSize().x : 0;
    // Wrapping makes the height depend on the width, so the cache holds for one width only: a
    // height computed at 200 is recomputed once the node is 120 wide.
    if (prefHeight_ < 0 || w != prefHeightWidth_) {
        prefHeight_ = layout_.PreferredHeight(text_, settings_, w);
        prefHeightWidth_ = w;
    }
    return prefHeight_;
}

int Text::FindIntersectingLink(Vec2 screenPoint, const Camera* camera) {
    const TextInfo& info = GetTextInfo();
    if (info.linkCount == 0) return -1;
    Vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(GetNode(), screenPoint, camera, local)) return -1;
    for (int li = 0; li < info.linkCount; ++li) {
        const LinkInfo& link = info.linkInfo[static_cast<std::size_t>(li)];
        for (int k = 0; k < link.linkTextLength; ++k) {
            int ci = link.linkTextfirstCharacterIndex + k;
            if (ci < 0 || ci >= info.characterCount) continue;
            const CharacterInfo& c = info.characterInfo[static_cast<std::size_t>(ci)];
            // Each character is hit within its advance and line height: origin 10 with advance 8
            // covers x from 10 to 18. Edges count as inside, so on a shared border the earlier
            // link wins. Testing character by character keeps the empty space beside a wrapped
            // link from counting.
            if (local.x >= c.origin.x && local.x <= c.origin.x + c.xAdvance && local.y >= c.descender &&
                local.y <= c.ascender) {
                return li;
            }
        }
    }
    return -1;
}

bool Text::LinkScreenPoint(int linkIndex, Vec2& screen) {
    const TextInfo& info = GetTextInfo();
    if (linkIndex < 0 || linkIndex >= info.linkCount) return false;
    const LinkInfo& link = info.linkInfo[static_cast<std::size_t>(linkIndex)];
    for (int k = 0; k < link.linkTextLength; ++k) {
        int ci = link.linkTextfirstCharacterIndex + k;
        if (ci < 0 || ci >= info.characterCount) continue;
        const CharacterInfo& c = info.characterInfo[static_cast<std::size_t>(ci)];
        if (!c.isVisible) continue;
        // The middle of the same box that FindIntersectingLink tests: origin 10, advance 8,
        // descender -2 and ascender 6 give (14, 2).
        Vec2 local{c.origin.x + c.xAdvance / 2, (c.ascender + c.descender) / 2};
        auto canvas = Canvas::RootOf(GetNode());
        const Camera* cam = RectTransformUtility::EffectiveCamera(GetNode(), canvas ? canvas->EventCamera() : nullptr);
        screen = RectTransformUtility::WorldToScreenPoint(cam, GetNode().TransformPoint({local, 0}));
        return true;
    }
    return false;
}

}  // namespace engine
