#include "engine/backend/Renderer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/backend/NodeProjection.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/text/Color32.h"
#include "engine/text/Font.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

SDL_Color ToSdl(const Color& c, float alpha = 1) {
    return {Color32::ToByte(c.r), Color32::ToByte(c.g), Color32::ToByte(c.b), Color32::ToByte(c.a * alpha)};
}

SDL_Color ToSdl(const Color32& c, const Color& tint) {
    return {Color32::ToByte(c.r / 255.0f * tint.r), Color32::ToByte(c.g / 255.0f * tint.g), Color32::ToByte(c.b / 255.0f * tint.b),
            Color32::ToByte(c.a / 255.0f * tint.a)};
}

// The tint a widget's state puts on its target graphic (hover, press, disabled).
Color StateTint(const Graphic& graphic) {
    for (auto& c : graphic.GetNode().Components()) {
        auto* s = dynamic_cast<Selectable*>(c.Get());
        if (!s || !s->IsActiveAndEnabled() || s->targetGraphic.Get() != &graphic) continue;
        switch (s->CurrentSelectionState()) {
            case Selectable::SelectionState::Highlighted:
            case Selectable::SelectionState::Selected: return {0.96f, 0.96f, 0.96f, 1};
            case Selectable::SelectionState::Pressed: return {0.78f, 0.78f, 0.78f, 1};
            case Selectable::SelectionState::Disabled: return {0.78f, 0.78f, 0.78f, 0.5f};
            case Selectable::SelectionState::Normal: break;
        }
    }
    return Color::White();
}

}  // namespace

Renderer::Renderer(DrawTarget& target) : target_(target), glyphs_(target, Font::Default().File(), Font::Default().FaceIndex()), textures_(target) {}

Renderer::~Renderer() = default;

void Renderer::SetClip(const SDL_Rect* clip) {
    target_.SetClip(clip);
    if (clip) ++stats_.clipped;
}

void Renderer::Draw(Scene& scene) {
    stats_ = {};
    targetHeight_ = target_.Height();
    target_.SetClip(nullptr);
    target_.Clear(ToSdl(clearColor));

    // A scroll view shows its content through its viewport only.
    viewports_.clear();
    for (auto& scroll : scene.FindComponents<ScrollRect>()) {
        if (!scroll->IsActiveAndEnabled()) continue;
        viewports_.insert(scroll->viewport ? scroll->viewport.Get() : &scroll->GetNode());
    }

    // Root canvases in hierarchy order, then by sorting order; nested canvases draw with their
    // parent's tree.
    std::vector<Ref<Canvas>> canvases;
    for (auto& c : scene.FindComponents<Canvas>()) {
        if (c->IsActiveAndEnabled() && Canvas::RootOf(c->GetNode()) == c) canvases.push_back(c);
    }
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Ref<Canvas>& a, const Ref<Canvas>& b) { return a->sortingOrder < b->sortingOrder; });
    for (auto& c : canvases) {
        if (!c) continue;
        DrawTree(c->GetNode(), c->EventCamera(), nullptr);
    }
    target_.SetClip(nullptr);
    target_.Finish();
    textures_.EndFrame();
}

void Renderer::DrawTree(Node& node, const Camera* camera, const SDL_Rect* clip) {
    if (!node.ActiveSelf()) return;
    SDL_Rect own{};
    const SDL_Rect* inner = clip;
    auto mask = node.GetComponent<RectMask2D>();
    if ((mask && mask->IsActiveAndEnabled()) || viewports_.contains(&node)) {
        NodeProjection p(node, camera, static_cast<float>(targetHeight_));
        Rect r = node.LocalRect();
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (Vec2 corner : {r.Min(), Vec2{r.x, r.y + r.height}, r.Max(), Vec2{r.x + r.width, r.y}}) {
            Vec2 t;
            if (!p.ToTarget(corner, t)) return;
            x0 = std::min(x0, t.x);
            y0 = std::min(y0, t.y);
            x1 = std::max(x1, t.x);
            y1 = std::max(y1, t.y);
        }
        SDL_Rect box{static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)), 0, 0};
        box.w = static_cast<int>(std::lround(x1)) - box.x;
        box.h = static_cast<int>(std::lround(y1)) - box.y;
        if (clip && !SDL_IntersectRect(&box, clip, &own)) return;
        if (!clip) own = box;
        if (own.w <= 0 || own.h <= 0) return;
        inner = &own;
        SetClip(inner);
    }
    DrawComponents(node, camera);
    for (std::size_t i = 0; i < node.Children().size(); ++i) {
        // Drawing never changes the tree, but a handle may read as gone.
        const Ref<Node>& child = node.Children()[i];
        if (child) DrawTree(*child, camera, inner);
    }
    if (inner != clip) SetClip(clip);
}

void Renderer::DrawComponents(Node& node, const Camera* camera) {
    std::optional<NodeProjection> projection;
    for (auto& c : node.Components()) {
        if (!c || !c->IsActiveAndEnabled()) continue;
        auto* graphic = dynamic_cast<Graphic*>(c.Get());
        if (!graphic) continue;
        if (!projection) projection.emplace(node, camera, static_cast<float>(targetHeight_));
        if (auto* text = dynamic_cast<Text*>(graphic)) DrawText(*text, *projection);
        else if (auto* image = dynamic_cast<Image*>(graphic)) DrawImage(*image, *projection);
        else if (auto* raw = dynamic_cast<RawImage*>(graphic)) DrawRawImage(*raw, *projection);
    }
}

void Renderer::DrawImage(Image& image, const NodeProjection& projection) {
    Color color = image.DrawColor() * StateTint(image);
    if (color.a <= 0) return;
    Rect r = image.GetNode().LocalRect();
    Rect uv{0, 0, 1, 1};
    const TextureCache::Entry* texture = nullptr;
    if (const auto& sprite = image.GetSprite()) {
        const auto& tex = sprite->Texture();
        if (tex && tex->Width() > 0 && tex->Height() > 0) {
            texture = textures_.Get(*tex);
            Rect px = sprite->TextureRect();
            float w = static_cast<float>(tex->Width());
            float h = static_cast<float>(tex->Height());
            uv = {px.x / w, px.y / h, px.width / w, px.height / h};
            if (image.preserveAspect && px.width > 0 && px.height > 0 && r.width > 0 && r.height > 0) {
                float aspect = px.width / px.height;
                if (r.width / r.height > aspect) {
                    float fit = r.height * aspect;
                    r = {r.x + (r.width - fit) / 2, r.y, fit, r.height};
                } else {
                    float fit = r.width / aspect;
                    r = {r.x, r.y + (r.height - fit) / 2, r.width, fit};
                }
            }
        }
        if (!texture) return;  // a sprite that cannot be drawn shows nothing rather than a block
    }
    if (image.type == Image::Type::Filled) {
        // Filled from the left edge.
        float f = std::clamp(image.fillAmount, 0.0f, 1.0f);
        if (f <= 0) return;
        r.width *= f;
        uv.width *= f;
    }
    // Sprite rectangles count rows from the top of the texture.
    DrawRect(texture, r, {uv.x, uv.y + uv.height}, {uv.x + uv.width, uv.y}, color, projection);
}

void Renderer::DrawRawImage(RawImage& raw, const NodeProjection& projection) {
    Color color = raw.DrawColor() * StateTint(raw);
    if (color.a <= 0) return;
    const TextureCache::Entry* texture = nullptr;
    if (const auto& tex = raw.GetTexture()) {
        texture = textures_.Get(*tex);
        if (!texture) return;
    }
    // uvRect counts from the bottom of the texture, its rows from the top.
    Rect u = raw.uvRect;
    auto clamp = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    DrawRect(texture, raw.GetNode().LocalRect(), {clamp(u.x), clamp(1 - u.y)}, {clamp(u.x + u.width), clamp(1 - u.y - u.height)},
             color, projection);
}

void Renderer::DrawRect(const TextureCache::Entry* texture, Rect r, Vec2 uvBottomLeft, Vec2 uvTopRight, const Color& color,
                        const NodeProjection& projection) {
    SDL_Color c = ToSdl(color);
    Vertex v[4] = {
        {{r.x, r.y}, uvBottomLeft, c},
        {{r.x, r.y + r.height}, {uvBottomLeft.x, uvTopRight.y}, c},
        {{r.x + r.width, r.y + r.height}, uvTopRight, c},
        {{r.x + r.width, r.y}, {uvTopRight.x, uvBottomLeft.y}, c},
    };
    for (auto& vertex : v) {
        if (!projection.ToTarget(vertex.position, vertex.position)) return;
    }
    target_.DrawQuad(texture ? texture->picture : nullptr, texture && texture->opaque, v);
    ++stats_.quads;
}

void Renderer::DrawText(Text& text, const NodeProjection& projection) {
    Color tint = StateTint(text);
    tint.a *= CanvasGroup::AlphaAt(text.GetNode());
    if (tint.a <= 0) return;
    const TextInfo& info = text.GetTextInfo();
    float scale = projection.VerticalScale();
    for (const CharacterInfo& ci : info.characterInfo) {
        if (!ci.isVisible || ci.pointSize <= 0) continue;
        const auto& vc = ci.vertexColors;
        if (vc[0].a == 0 && vc[1].a == 0 && vc[2].a == 0 && vc[3].a == 0) continue;
        int pixels = GlyphCache::ClampPixelSize(ci.pointSize * scale);
        const GlyphCache::Glyph& g = glyphs_.Get(ci.character, ci.bold, ci.italic, pixels);
        if (!g.picture) continue;
        float unit = ci.pointSize / static_cast<float>(pixels);
        float x0 = ci.origin.x + g.left * unit;
        float x1 = x0 + static_cast<float>(g.width) * unit;
        float top = ci.origin.y + g.top * unit;
        float bottom = top - static_cast<float>(g.height) * unit;
        Vertex v[4] = {
            {{x0, bottom}, {0, 1}, ToSdl(vc[0], tint)},
            {{x0, top}, {0, 0}, ToSdl(vc[1], tint)},
            {{x1, top}, {1, 0}, ToSdl(vc[2], tint)},
            {{x1, bottom}, {1, 1}, ToSdl(vc[3], tint)},
        };
        bool visible = true;
        for (auto& vertex : v) visible = visible && projection.ToTarget(vertex.position, vertex.position);
        if (!visible) continue;
        target_.DrawQuad(g.picture, false, v);
        ++stats_.glyphs;
    }
}

}  // namespace engine
