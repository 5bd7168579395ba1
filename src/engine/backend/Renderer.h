#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/assets/Texture2D.h"
#include "engine/backend/DrawList.h"
#include "engine/backend/DrawTarget.h"
#include "engine/backend/GlyphCache.h"
#include "engine/backend/TextureCache.h"
#include "engine/core/Color.h"
#include "engine/core/Quat.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"

namespace engine {

class Camera;
class Canvas;
class Component;
class Graphic;
class Image;
class Node;
class NodeProjection;
class RawImage;
class RectMask2D;
class Scene;
class SkeletonInstance;
class SpriteRenderer;
class Sprite;
class Text;

// Draws a scene into a target the size of the screen (Screen::Width() by Screen::Height()
// pixels): first the world seen by the main camera (sprite renderers and skeletons, by sorting
// layer, sorting order, then farther first, then hierarchy order; a sprite's "_OutlineAlpha"
// draws an outline around its opaque pixels), then the canvases in sorting order, each in hierarchy order with later
// siblings on top; images with their sprite rectangle and tint, raw images, text glyph by glyph
// in each character's own colour; canvas-group alpha multiplied down the tree; subtrees under a
// RectMask2D or a scroll view's viewport clipped to it; a widget's target graphic darkened a
// little while hovered, more while pressed, and faded while disabled. The window and the
// offscreen picture both draw through this; only the target differs. A raw image whose
// "_UseGlitch" is 1 is drawn with a screen glitch that changes from frame to frame; a
// skeleton whose tint is see-through is composed in a layer first and faded as one picture.
// What an opaque full-screen picture covers is never drawn (DrawList). A frame that would
// paint just what the target already shows is recorded but not drawn (Stats::still).
class Renderer {
public:
    struct Stats {
        int quads = 0;    // images and raw images drawn
        int glyphs = 0;   // characters drawn
        int clipped = 0;  // clipping rectangles set
        int world = 0;    // world sprites and skeletons drawn
        int layers = 0;   // pictures composed in a layer
        int glitches = 0; // pictures drawn with the glitch
        int culled = 0;   // draws left out under a full-screen opaque picture
        bool still = false;  // the frame would have painted what the target shows: nothing was drawn
    };

    static constexpr float kOutlineTexels = 4;  // outline width, in texels of the sprite

    // Glyphs come from the font text is laid out with (Font::Default()).
    explicit Renderer(DrawTarget& target);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Clears the target and draws the whole scene; the world through the main camera, unless
    // that renders into a texture. A frame that would paint just what the last one left in the
    // target is not drawn (LastFrame().still).
    void Draw(Scene& scene);
    // The same with the world seen through the given camera (none: no world).
    void Draw(Scene& scene, const Camera* worldCamera);
    // Whether the target already holds what Draw(scene, worldCamera) would draw now, pixel for
    // pixel: the last frame drew the same, with the same pictures. Draws nothing (a capture
    // of an unchanged screen copies it instead).
    bool ShowsAlready(Scene& scene, const Camera* worldCamera);

    GlyphCache& Glyphs() { return glyphs_; }
    TextureCache& Textures() { return textures_; }
    const Stats& LastFrame() const { return stats_; }
    // The next frame is drawn even when nothing changed: the target lost or changed its pixels.
    void Invalidate();

    Color clearColor = Color::Black();

private:
    using Vertex = DrawTarget::Vertex;

    struct Layer {
        DrawTarget::Picture* picture = nullptr;
        int width = 0;
        int height = 0;
        std::int64_t lastUse = 0;
    };
    struct Outline {
        std::uint64_t textureVersion = 0;
        Ref<Texture2D> picture;
        std::int64_t lastUse = 0;
    };
    // Where picture pixels of a skeleton (bottom-left origin, y up) are in its node's local space.
    struct PictureMap {
        Vec2 origin;
        float scale = 1;
    };

    // What drawing needs of the scene's tree, worked out again only when its shape changes
    // (Scene::StructureVersion): each canvas tree's nodes in drawing order, with the components
    // drawing looks at already sorted by kind, so a frame makes no search and no cast.
    enum class PartKind : std::uint8_t { Text, Image, RawImage, Skeleton, Group, Selectable };
    struct Part {
        Component* component;
        PartKind kind;
    };
    struct DrawNode {
        Node* node;
        std::uint32_t end;  // index past the node's subtree
        std::uint32_t firstPart;
        std::uint32_t partCount;
        RectMask2D* mask;  // the node's first mask
        bool groups;
        bool selectables;
    };
    struct CanvasTree {
        Canvas* canvas;
        std::uint32_t first;  // its root node in nodes_
    };
    struct WorldPart {
        Component* component;
        bool sprite;  // else a skeleton
    };
    // One level of a node's transform, as Node::TransformPoint applies it.
    struct Level {
        Quat rotation;
        Vec3 scale;
        Vec3 position;
        bool turned;
        bool scaled;
    };
    // What a node's drawing inherits from the walk down to it.
    struct Walk {
        const Camera* camera;
        const SDL_Rect* clip;
        Vec2 parentSize;
        Rect parentRect;
    };

    void Prepare(Scene& scene);
    void AddTree(Node& node);
    // Where the local origin and unit axes of the node at the end of the path are in the world.
    void LocalToWorld(Vec3& origin, Vec3& axisX, Vec3& axisY) const;
    float GroupAlpha();
    template <class Fn>
    void ForEachGroupOnPath(Fn&& fn) const;
    float AlphaOfGroups() const;
    bool GroupsAllowInteraction() const;
    Color StateTint(const DrawNode& d, const Graphic& graphic, bool& allowKnown, bool& allow) const;

    // The frame into list_, without touching the target.
    void Record(Scene& scene, const Camera* worldCamera);
    // The recording would paint just what the last Draw left in the target.
    bool Unchanged() const;
    void DrawWorld(const Camera& camera);
    void DrawSprite(SpriteRenderer& sprite, const NodeProjection& projection);
    void DrawSkeleton(const SkeletonInstance& skeleton, std::uint64_t key, Color tint, const PictureMap& map,
                      const NodeProjection& projection);
    const Texture2D* OutlineOf(const Sprite& sprite);
    Layer* LayerFor(std::uint64_t key, int width, int height);
    DrawTarget::Glitch GlitchOf(const Vertex (&v)[4]) const;
    void EndFrame();
    void DrawCanvas(const CanvasTree& tree);
    void DrawTree(std::uint32_t index, const Walk& walk);
    void DrawComponents(const DrawNode& d, const Rect& rect, const NodeProjection& projection);
    void DrawText(Text& text, Color tint, const NodeProjection& projection);
    void DrawImage(Image& image, Color color, Rect r, const NodeProjection& projection);
    void DrawRawImage(RawImage& raw, Color color, Rect r, const NodeProjection& projection);
    // A local rectangle with a texture part (null texture: plain colour).
    void DrawRect(const TextureCache::Entry* texture, Rect r, Vec2 uvBottomLeft, Vec2 uvTopRight, const Color& color,
                  const NodeProjection& projection);
    // The corners of such a rectangle in the target; false when they cannot all be placed.
    static bool Corners(Rect r, Vec2 uvBottomLeft, Vec2 uvTopRight, const Color& color, const NodeProjection& projection,
                        Vertex (&v)[4]);
    void SetClip(const SDL_Rect* clip);

    DrawTarget& target_;
    DrawList list_;
    GlyphCache glyphs_;
    TextureCache textures_;
    const Scene* preparedScene_ = nullptr;
    std::uint64_t preparedVersion_ = 0;
    std::vector<DrawNode> nodes_;
    std::vector<Part> parts_;
    std::vector<CanvasTree> trees_;
    std::vector<WorldPart> worldParts_;
    // The walk's path: the transform levels from the scene root, and the nodes with groups.
    std::vector<Level> levels_;
    std::vector<std::uint32_t> groupNodes_;
    float groupAlpha_ = 1;  // of the groups on the path, when known
    bool groupAlphaKnown_ = false;
    std::vector<CanvasTree> drawOrder_;
    std::vector<const Node*> viewports_;
    std::unordered_map<std::uint64_t, Layer> layers_;      // by the skeleton component's instance id
    std::unordered_map<std::uint64_t, Outline> outlines_;  // by sprite instance id
    Stats stats_;
    std::int64_t layersMade_ = 0;
    // What the last Draw left in the target was drawn with.
    struct Drawn {
        bool any = false;
        Color clearColor;
        std::int64_t uploads = 0;
        std::int64_t updates = 0;
        std::int64_t rasterised = 0;
        std::int64_t layers = 0;
    } drawn_;
    int targetHeight_ = 0;
    std::int64_t frame_ = 0;
    std::uint64_t glitchSeed_ = 0;  // the scene's frame: the glitch changes with it
};

}  // namespace engine
