#pragma once

#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/backend/DrawTarget.h"
#include "engine/backend/GlyphCache.h"
#include "engine/backend/TextureCache.h"
#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/Vec2.h"

namespace engine {

class Camera;
class Image;
class Node;
class NodeProjection;
class RawImage;
class Scene;
class Text;

// Draws a scene into a target the size of the screen (Screen::Width() by Screen::Height()
// pixels): the canvases in sorting order, each in hierarchy order with later
// siblings on top; images with their sprite rectangle and tint, raw images, text glyph by glyph
// in each character's own colour; canvas-group alpha multiplied down the tree; subtrees under a
// RectMask2D or a scroll view's viewport clipped to it; a widget's target graphic darkened a
// little while hovered, more while pressed, and faded while disabled. The window and the
// offscreen picture both draw through this; only the target differs.
class Renderer {
public:
    struct Stats {
        int quads = 0;    // images and raw images drawn
        int glyphs = 0;   // characters drawn
        int clipped = 0;  // clipping rectangles set
    };

    // Glyphs come from the font text is laid out with (Font::Default()).
    explicit Renderer(DrawTarget& target);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Clears the target and draws the whole scene.
    void Draw(Scene& scene);

    GlyphCache& Glyphs() { return glyphs_; }
    TextureCache& Textures() { return textures_; }
    const Stats& LastFrame() const { return stats_; }

    Color clearColor = Color::Black();

private:
    using Vertex = DrawTarget::Vertex;

    void DrawTree(Node& node, const Camera* camera, const SDL_Rect* clip);
    void DrawComponents(Node& node, const Camera* camera);
    void DrawText(Text& text, const NodeProjection& projection);
    void DrawImage(Image& image, const NodeProjection& projection);
    void DrawRawImage(RawImage& raw, const NodeProjection& projection);
    // A local rectangle with a texture part (null texture: plain colour).
    void DrawRect(const TextureCache::Entry* texture, Rect r, Vec2 uvBottomLeft, Vec2 uvTopRight, const Color& color,
                  const NodeProjection& projection);
    void SetClip(const SDL_Rect* clip);

    DrawTarget& target_;
    GlyphCache glyphs_;
    TextureCache textures_;
    std::unordered_set<const Node*> viewports_;
    Stats stats_;
    int targetHeight_ = 0;
};

}  // namespace engine
