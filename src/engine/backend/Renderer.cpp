/*
 * Turns a scene into a list of draw commands and plays that list into the target when the picture
 * would differ from the last one. Record has Prepare flatten the scene if its structure changed,
 * then records world pictures first and the root canvases over them. DrawTree walks the flat
 * arrays with the current transforms in levels_ and the current groups in groupNodes_, and
 * DrawComponents passes each graphic to its drawing method. Pictures come from textures_, glyphs_
 * and layers_. EndFrame must follow playback, since it destroys layers that have gone unused.
 */
#include "engine/backend/Renderer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/backend/NodeProjection.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/media/SkeletonAnimation.h"
#include "engine/media/SkeletonGraphic.h"
#include "engine/media/SkeletonRenderTexture.h"
#include "engine/media/SortingLayer.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/ui/Camera.h"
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

// Multiplies in the 0 to 1 range and converts back: a channel of 128 under a tint of 0.5 comes out
// near 64.
SDL_Color ToSdl(const Color32& c, const Color& tint) {
    return {Color32::ToByte(c.r / 255.0f * tint.r), Color32::ToByte(c.g / 255.0f * tint.g), Color32::ToByte(c.b / 255.0f * tint.b),
            Color32::ToByte(c.a / 255.0f * tint.a)};
}

// The tint a widget's state puts on its target graphic (hover, press, disabled); none when normal.
bool TintOf(Selectable::SelectionState state, Color& tint) {
    // A false result leaves tint untouched, so StateTint goes on to the node's next selectable.
    switch (state) {
        case Selectable::SelectionState::Highlighted:
        case Selectable::SelectionState::Selected: tint = {0.96f, 0.96f, 0.96f, 1}; return true;
        case Selectable::SelectionState::Pressed: tint = {0.78f, 0.78f, 0.78f, 1}; return true;
        case Selectable::SelectionState::Disabled: tint = {0.78f, 0.78f, 0.78f, 0.5f}; return true;
        case Selectable::SelectionState::Normal: break;
    }
    return false;
}

// Layers and outlines not used for this many frames are let go.
constexpr std::int64_t kKeepFrames = 30;

// MakeOutline uses only the red, green and blue. The outline's fade comes from the colour of the
// quad that shows it.
constexpr Color kOutlineColor{1.0f, 0.93f, 0.62f, 1.0f};

// A small, fast, deterministic generator for the glitch of one frame.
struct SplitMix {
    // Moves on by a fixed step per call and is itself never mixed, so one seed gives one sequence.
    std::uint64_t state;
    std::uint64_t Next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Keeps the top 24 bits, which a float holds exactly, so the largest result is 1 - 2^-24 and
    // never 1.
    float Unit() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24); }  // [0, 1)
};

// A copy of the sprite's rectangle with `pad` texels around it, opaque in the outline colour
// where a texel is clear but an opaque one lies within pad texels (a square reach).
Ref<Texture2D> MakeOutline(const Sprite& sprite, int pad) {
    // Three passes: mark the opaque texels, widen them along rows, then widen that result along
    // columns. A 10x6 sprite with pad 2 gives a 14x10 picture.
    const Texture2D& tex = *sprite.Texture();
    Rect r = sprite.TextureRect();
    int sx = static_cast<int>(std::lround(r.x)), sy = static_cast<int>(std::lround(r.y));
    int w = static_cast<int>(std::lround(r.width)), h = static_cast<int>(std::lround(r.height));
    int W = w + 2 * pad, H = h + 2 * pad;
    const auto& px = tex.Pixels();
    std::vector<std::uint8_t> solid(static_cast<std::size_t>(W) * H, 0);
    for (int y = 0; y < h; ++y) {
        int ty = sy + y;
        // Rows and columns outside the texture are skipped and count as clear, because solid
        // starts at zero.
        if (ty < 0 || ty >= tex.Height()) continue;
        for (int x = 0; x < w; ++x) {
            int tx = sx + x;
            if (tx < 0 || tx >= tex.Width()) continue;
            // The alpha byte is the fourth of each texel; 128 and above counts as opaque.
            solid[static_cast<std::size_t>(y + pad) * W + (x + pad)] =
                px[(static_cast<std::size_t>(ty) * tex.Width() + tx) * 4 + 3] >= 128 ? 1 : 0;
        }
    }
    // Reach along rows, then along columns, with running counts.
    std::vector<std::uint8_t> across(solid.size(), 0);
    // count is the number of solid texels from x - pad to x + pad. The first inner loop loads the
    // columns before pad; after that each step adds the column entering on the right and drops the
    // one leaving on the left. With pad 2 at x = 3, column 5 enters and column 0 leaves, so
    // columns 1 to 5 remain.
    for (int y = 0; y < H; ++y) {
        const std::uint8_t* row = &solid[static_cast<std::size_t>(y) * W];
        int count = 0;
        for (int x = 0; x < std::min(pad, W); ++x) count += row[x];
        for (int x = 0; x < W; ++x) {
            if (x + pad < W) count += row[x + pad];
            if (x - pad - 1 >= 0) count -= row[x - pad - 1];
            across[static_cast<std::size_t>(y) * W + x] = count > 0 ? 1 : 0;
        }
    }
    std::vector<std::uint8_t> out(static_cast<std::size_t>(W) * H * 4, 0);
    const std::uint8_t cr = Color32::ToByte(kOutlineColor.r), cg = Color32::ToByte(kOutlineColor.g),
                       cb = Color32::ToByte(kOutlineColor.b);
    // The same window runs down each column of across, which makes the reach square: a texel two
    // columns and two rows from an opaque one is still coloured with pad 2. Solid texels stay
    // clear in the result.
    for (int x = 0; x < W; ++x) {
        int count = 0;
        for (int y = 0; y < std::min(pad, H); ++y) count += across[static_cast<std::size_t>(y) * W + x];
        for (int y = 0; y < H; ++y) {
            if (y + pad < H) count += across[static_cast<std::size_t>(y + pad) * W + x];
            if (y - pad - 1 >= 0) count -= across[static_cast<std::size_t>(y - pad - 1) * W + x];
            std::size_t i = static_cast<std::size_t>(y) * W + x;
            if (count > 0 && !solid[i]) {
                out[i * 4] = cr;
                out[i * 4 + 1] = cg;
                out[i * 4 + 2] = cb;
                out[i * 4 + 3] = 255;
            }
        }
    }
    return MakeRef<Texture2D>(W, H, std::move(out));
}

}  // namespace

Renderer::Renderer(DrawTarget& target) : target_(target), glyphs_(target, Font::Default().File(), Font::Default().FaceIndex()), textures_(target) {}

Renderer::~Renderer() {
    // Layers have no other owner. The target must outlive the renderer, since pictures are given
    // back to it here.
    for (auto& [key, layer] : layers_) target_.DestroyPicture(layer.picture);
}

void Renderer::SetClip(const SDL_Rect* clip) {
    list_.SetClip(clip);
    // Going back to an enclosing clip counts as well, so this is the number of clips set and not
    // the number of masks.
    if (clip) ++stats_.clipped;
}

void Renderer::Draw(Scene& scene) {
    Ref<Camera> main = Camera::Main();
    // A main camera that renders into a texture does not show on this target. Null leaves out the
    // world pictures, and the canvases are still drawn.
    Draw(scene, main && !main->targetTexture ? main.Get() : nullptr);
}

void Renderer::Record(Scene& scene, const Camera* worldCamera) {
    stats_ = {};
    targetHeight_ = target_.Height();
    glitchSeed_ = static_cast<std::uint64_t>(scene.FrameCount());
    // Must run before the world and the canvases are recorded, as both read the arrays it fills.
    Prepare(scene);
    list_.Reset(target_.Width(), target_.Height());
    if (worldCamera) DrawWorld(*worldCamera);

    // A scroll view shows its content through its viewport only.
    viewports_.clear();
    for (auto& scroll : scene.ComponentsOfType<ScrollRect>()) {
        if (!scroll || !scroll->IsActiveAndEnabled()) continue;
        // Without a viewport of its own, a scroll view clips at its own node.
        viewports_.push_back(scroll->viewport ? scroll->viewport.Get() : &scroll->GetNode());
    }

    // Root canvases in hierarchy order, then by sorting order; nested canvases draw with their
    // parent's tree.
    drawOrder_.clear();
    for (const CanvasTree& t : trees_) {
        if (t.canvas->IsAlive() && t.canvas->IsActiveAndEnabled()) drawOrder_.push_back(t);
    }
    // The sort has to be stable: canvases A, B and C with orders 1, 0 and 1 are drawn as B, A, C,
    // so equals keep their hierarchy order.
    std::stable_sort(drawOrder_.begin(), drawOrder_.end(),
                     [](const CanvasTree& a, const CanvasTree& b) { return a.canvas->sortingOrder < b.canvas->sortingOrder; });
    for (const CanvasTree& t : drawOrder_) DrawCanvas(t);
    list_.SetClip(nullptr);
}

void Renderer::Draw(Scene& scene, const Camera* worldCamera) {
    Record(scene, worldCamera);
    // The target keeps the last frame: one that would paint the same is left as it is.
    stats_.still = Unchanged();
    if (!stats_.still) {
        // If clearing or playing throws, this stays false and the next Draw paints in full.
        drawn_.any = false;  // until the frame is all there
        target_.SetClip(nullptr);
        target_.Clear(ToSdl(clearColor));
        list_.PlayInto(target_);
        target_.Finish();
    }
    stats_.culled = static_cast<int>(list_.Culled());
    // Runs after playback because the recorded commands refer to layer pictures it may destroy. It
    // runs for still frames too, so the ages of layers and outlines keep counting.
    EndFrame();
    if (!stats_.still) {
        // The counters are read after recording and playback, so they belong to the picture now in
        // the target.
        drawn_ = {true, clearColor, textures_.UploadCount(), textures_.UpdateCount(), glyphs_.RasterCount(), layersMade_};
    }
}

// Has meaning only right after Record. Any rise in the counts of uploads, updates, rasterised
// glyphs or layers since the last painted frame makes the answer false, even when the commands
// match.
bool Renderer::Unchanged() const {
    // New or changed pictures may sit where old ones were: the commands alone cannot tell.
    return drawn_.any && list_.SameAsLast() && clearColor == drawn_.clearColor && textures_.UploadCount() == drawn_.uploads &&
           textures_.UpdateCount() == drawn_.updates && glyphs_.RasterCount() == drawn_.rasterised &&
           layersMade_ == drawn_.layers;
}

bool Renderer::ShowsAlready(Scene& scene, const Camera* worldCamera) {
    if (!drawn_.any) return false;
    // Record resets stats_, so the figures of the last Draw are set aside and put back afterwards.
    Stats shown = stats_;
    Record(scene, worldCamera);
    stats_ = shown;
    return Unchanged();
}

void Renderer::Invalidate() { drawn_.any = false; }

void Renderer::Prepare(Scene& scene) {
    // The arrays hold raw pointers into the scene, so they are reused only for the same scene at
    // the same structure version.
    if (preparedScene_ == &scene && preparedVersion_ == scene.StructureVersion()) return;
    preparedScene_ = &scene;
    preparedVersion_ = scene.StructureVersion();
    nodes_.clear();
    parts_.clear();
    trees_.clear();
    worldParts_.clear();
    // Which canvas is a root depends on the shape only; whether it is drawn is asked each frame.
    for (auto& c : scene.ComponentsOfType<Canvas>()) {
        // A nested canvas is skipped here because AddTree reaches it while flattening its root's
        // tree.
        if (!c || Canvas::RootOf(c->GetNode()) != c) continue;
        // The index is taken before AddTree runs, so it is where the root node will be stored.
        trees_.push_back({c.Get(), static_cast<std::uint32_t>(nodes_.size())});
        AddTree(c->GetNode());
    }
    // World pictures in hierarchy order, whether active or not.
    for (auto& c : scene.FindComponents<Component>(true)) {
        // The flag records which type was found, so DrawWorld can use a static cast.
        if (dynamic_cast<SpriteRenderer*>(c.Get())) worldParts_.push_back({c.Get(), true});
        else if (dynamic_cast<SkeletonAnimation*>(c.Get())) worldParts_.push_back({c.Get(), false});
    }
}

// Stores the tree depth first, with end one past a node's last descendant. A root with children B
// and D, where B has a child C, gets indexes 0, 1, 3 and 2 for root, B, D and C, and ends 4, 3, 4
// and 3. DrawTree can then step from B straight to D.
void Renderer::AddTree(Node& node) {
    auto index = static_cast<std::uint32_t>(nodes_.size());
    DrawNode d{&node, 0, static_cast<std::uint32_t>(parts_.size()), 0, nullptr, false, false};
    for (auto& ref : node.Components()) {
        Component* c = ref.Get();
        if (!c) continue;
        // The first mask on the node is kept and later ones are ignored.
        if (!d.mask) d.mask = dynamic_cast<RectMask2D*>(c);
        if (auto* graphic = dynamic_cast<Graphic*>(c)) {
            if (dynamic_cast<Text*>(graphic)) parts_.push_back({c, PartKind::Text});
            else if (dynamic_cast<Image*>(graphic)) parts_.push_back({c, PartKind::Image});
            else if (dynamic_cast<RawImage*>(graphic)) parts_.push_back({c, PartKind::RawImage});
            else if (dynamic_cast<SkeletonGraphic*>(graphic)) parts_.push_back({c, PartKind::Skeleton});
        }
        if (dynamic_cast<CanvasGroup*>(c)) {
            parts_.push_back({c, PartKind::Group});
            d.groups = true;
        }
        if (dynamic_cast<Selectable*>(c)) {
            parts_.push_back({c, PartKind::Selectable});
            d.selectables = true;
        }
    }
    // The count is taken before the children are added, so a node's parts form one unbroken run.
    d.partCount = static_cast<std::uint32_t>(parts_.size()) - d.firstPart;
    nodes_.push_back(d);
    for (auto& child : node.Children()) {
        if (child.Get()) AddTree(*child.Get());
    }
    // Written through the index, because adding descendants may move the vector's storage and
    // leave a reference dangling.
    nodes_[index].end = static_cast<std::uint32_t>(nodes_.size());
}

void Renderer::LocalToWorld(Vec3& origin, Vec3& axisX, Vec3& axisY) const {
    // Node::TransformPoint's steps for the origin and the two unit points, from the node up;
    // untouched levels skip the arithmetic that would give the same numbers.
    Vec3 o{0, 0, 0}, x{1, 0, 0}, y{0, 1, 0};
    // The last level is the node itself and the first its topmost ancestor, so the loop runs
    // backwards. Each level scales, then rotates, then moves. With scale 2 and position (5, 0, 0),
    // the origin goes to 5 and the unit x point to 7.
    for (std::size_t k = levels_.size(); k-- > 0;) {
        const Level& l = levels_[k];
        if (l.scaled) {
            o = o.Scale(l.scale);
            x = x.Scale(l.scale);
            y = y.Scale(l.scale);
        }
        if (l.turned) {
            o = l.rotation * o;
            x = l.rotation * x;
            y = l.rotation * y;
        }
        o = o + l.position;
        x = x + l.position;
        y = y + l.position;
    }
    origin = o;
    // Taking the origin away leaves only the direction and length: 7 - 5 = 2 for the scale of 2.
    axisX = x - o;
    axisY = y - o;
}

float Renderer::GroupAlpha() {
    // The same for every node under the same groups: worked out once per group on the path.
    if (groupNodes_.empty()) return 1;
    // DrawTree clears the flag whenever a node with groups joins or leaves the path, so a stored
    // value belongs to the present path.
    if (!groupAlphaKnown_) {
        groupAlpha_ = AlphaOfGroups();
        groupAlphaKnown_ = true;
    }
    return groupAlpha_;
}

// Calls fn for the enabled groups, nearest node first. A group with ignoreParentGroups stops the
// climb only after its own node is done, so it and its neighbours on that node still count. A
// disabled group neither applies nor stops the climb.
template <class Fn>
void Renderer::ForEachGroupOnPath(Fn&& fn) const {
    // CanvasGroup's walk up from the node, over the nodes of the path that have groups.
    for (std::size_t k = groupNodes_.size(); k-- > 0;) {
        const DrawNode& d = nodes_[groupNodes_[k]];
        bool stop = false;
        for (std::uint32_t i = d.firstPart; i < d.firstPart + d.partCount; ++i) {
            if (parts_[i].kind != PartKind::Group) continue;
            const auto& g = *static_cast<const CanvasGroup*>(parts_[i].component);
            if (!g.Enabled()) continue;
            fn(g);
            stop = stop || g.ignoreParentGroups;
        }
        if (stop) return;
    }
}

// Alphas multiply: 0.5 on a node under a parent with 0.5 gives 0.25. If the inner group ignores
// its parents, the result stays 0.5.
float Renderer::AlphaOfGroups() const {
    float a = 1;
    ForEachGroupOnPath([&](const CanvasGroup& g) { a *= g.alpha; });
    return a;
}

// One group that is not interactable is enough for false; a path without groups gives true.
bool Renderer::GroupsAllowInteraction() const {
    bool ok = true;
    ForEachGroupOnPath([&](const CanvasGroup& g) { ok = ok && g.interactable; });
    return ok;
}

// Returns the tint of the first selectable on this node that targets the graphic and is not in its
// normal state, or white, which changes nothing when multiplied. The caller owns allowKnown and
// allow, so several graphics on one node share a single walk over the groups.
Color Renderer::StateTint(const DrawNode& d, const Graphic& graphic, bool& allowKnown, bool& allow) const {
    Color tint = Color::White();
    if (!d.selectables) return tint;
    for (std::uint32_t i = d.firstPart; i < d.firstPart + d.partCount; ++i) {
        if (parts_[i].kind != PartKind::Selectable) continue;
        auto* s = static_cast<Selectable*>(parts_[i].component);
        if (!s->IsActiveAndEnabled() || s->targetGraphic.Get() != &graphic || !s->TintsTarget()) continue;
        // The groups are consulted only once a matching selectable has been found, which spares
        // most nodes the walk.
        if (!allowKnown) {
            allow = GroupsAllowInteraction();
            allowKnown = true;
        }
        if (TintOf(s->SelectionStateWithin(allow), tint)) return tint;
    }
    return tint;
}

void Renderer::EndFrame() {
    textures_.EndFrame();
    ++frame_;
    for (auto it = layers_.begin(); it != layers_.end();) {
        // frame_ has already moved on. A layer last used in frame 10 survives frame 40 and goes
        // when frame_ reaches 41, as 31 > 30.
        if (frame_ - it->second.lastUse > kKeepFrames) {
            target_.DestroyPicture(it->second.picture);
            it = layers_.erase(it);
        } else {
            ++it;
        }
    }
    // Outlines hold their texture by Ref, so erasing the entry is enough and no picture is
    // destroyed here.
    std::erase_if(outlines_, [&](const auto& e) { return frame_ - e.second.lastUse > kKeepFrames; });
}

void Renderer::DrawWorld(const Camera& camera) {
    struct Item {
        Component* component;
        int layer;
        int order;
        float depth;
        std::size_t seq;
    };
    std::vector<Item> items;
    std::size_t seq = 0;
    for (const WorldPart& part : worldParts_) {
        Component* c = part.component;
        // Counts skipped parts too, so the number follows hierarchy order whatever is active.
        ++seq;
        // The stored pointer may belong to a component that has since been removed, so IsAlive is
        // asked before anything else.
        if (!c->IsAlive() || !c->IsActiveAndEnabled()) continue;
        const std::string* layer = nullptr;
        int order = 0;
        if (part.sprite) {
            auto* sr = static_cast<SpriteRenderer*>(c);
            layer = &sr->sortingLayerName;
            order = sr->sortingOrder;
        } else {
            auto* sk = static_cast<SkeletonAnimation*>(c);
            layer = &sk->sortingLayerName;
            order = sk->sortingOrder;
        }
        float depth = camera.WorldToScreenPoint(c->GetNode().Position()).z;
        items.push_back({c, SortingLayer::ValueOf(*layer), order, depth, seq});
    }
    // Lower layers and orders come first, then greater depth, so that nearer pictures paint over
    // farther ones: depth 10 is drawn before depth 4. seq settles full ties, which std::sort would
    // otherwise leave in no fixed order.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.seq < b.seq;
    });
    for (auto& item : items) {
        NodeProjection projection(item.component->GetNode(), &camera, static_cast<float>(targetHeight_));
        if (auto* sr = dynamic_cast<SpriteRenderer*>(item.component)) {
            DrawSprite(*sr, projection);
            continue;
        }
        auto* sk = static_cast<SkeletonAnimation*>(item.component);
        const auto& data = sk->Skeleton().Shown();
        if (!data || !data->Picture()) continue;
        Color tint = sk->color;
        // An active SkeletonRenderTexture on the same node multiplies its colour into the tint.
        if (auto display = sk->GetComponent<SkeletonRenderTexture>(); display && display->IsActiveAndEnabled()) {
            tint = tint * display->color;
        }
        const Sprite& picture = *data->Picture();
        constexpr float unit = 1 / SpriteRenderer::PixelsPerUnit;
        // Puts the picture's pivot on the node's origin: a picture 200 pixels wide with pivot x
        // 0.5 starts 100 pixels to the left, converted to world units.
        PictureMap map{{-picture.Pivot().x * picture.Width() * unit, -picture.Pivot().y * picture.Height() * unit}, unit};
        DrawSkeleton(sk->Skeleton(), sk->InstanceId(), tint, map, projection);
    }
}

void Renderer::DrawSprite(SpriteRenderer& sr, const NodeProjection& projection) {
    const auto& sprite = sr.GetSprite();
    Color color = sr.GetColor();
    if (!sprite || !sprite->Texture() || color.a <= 0) return;
    const TextureCache::Entry* texture = textures_.Get(*sprite->Texture());
    if (!texture) return;
    const Texture2D& tex = *sprite->Texture();
    Rect px = sprite->TextureRect();
    constexpr float unit = 1 / SpriteRenderer::PixelsPerUnit;
    // The rectangle is in local units with the sprite's pivot at zero.
    Rect r{-sprite->Pivot().x * px.width * unit, -sprite->Pivot().y * px.height * unit, px.width * unit, px.height * unit};
    float tw = static_cast<float>(tex.Width()), th = static_cast<float>(tex.Height());
    // Texture rows count downwards, so vTop is the smaller value when not flipped. An area 64 wide
    // at x = 128 in a texture 256 wide spans u from 0.5 to 0.75.
    float u0 = px.x / tw, u1 = (px.x + px.width) / tw, vTop = px.y / th, vBottom = (px.y + px.height) / th;
    auto flip = [&](float& a, float& b) { std::swap(a, b); };
    // A flip swaps texture edges only; the rectangle stays where it is.
    if (sr.flipX) flip(u0, u1);
    if (sr.flipY) flip(vTop, vBottom);
    float outline = std::clamp(sr.GetMaterialFloat("_OutlineAlpha"), 0.0f, 1.0f);
    if (outline > 0) {
        if (const Texture2D* o = OutlineOf(*sprite)) {
            if (const auto* entry = textures_.Get(*o)) {
                // The outline picture has this many extra texels on each side. Growing the
                // rectangle by the same amount keeps its texels in line with the sprite's.
                float pad = kOutlineTexels * unit;
                Rect wide{r.x - pad, r.y - pad, r.width + 2 * pad, r.height + 2 * pad};
                float ou0 = 0, ou1 = 1, ovTop = 0, ovBottom = 1;
                if (sr.flipX) flip(ou0, ou1);
                if (sr.flipY) flip(ovTop, ovBottom);
                Color oc = Color::White();
                // The outline fades along with the sprite: strength 0.5 on a sprite with alpha 0.5
                // gives 0.25.
                oc.a = outline * color.a;
                DrawRect(entry, wide, {ou0, ovBottom}, {ou1, ovTop}, oc, projection);
            }
        }
    }
    // Drawn after the outline, so the sprite's soft edges lie on top of it.
    DrawRect(texture, r, {u0, vBottom}, {u1, vTop}, color, projection);
    ++stats_.world;
}

// Needs the texture's pixels in memory and returns null without them. The outline is built once
// per sprite and again when the texture's version changes.
const Texture2D* Renderer::OutlineOf(const Sprite& sprite) {
    const auto& tex = sprite.Texture();
    if (!tex || tex->Pixels().empty()) return nullptr;
    // Adds an empty entry for a new sprite; its null picture triggers the first build below.
    Outline& o = outlines_[sprite.InstanceId()];
    if (!o.picture || o.textureVersion != tex->Version()) {
        o.picture = MakeOutline(sprite, static_cast<int>(kOutlineTexels));
        o.textureVersion = tex->Version();
    }
    o.lastUse = frame_;
    return o.picture.Get();
}

// Returns the layer kept under key and replaces it when the size differs. Null means the target
// could not make one, and DrawSkeleton then draws without a layer.
Renderer::Layer* Renderer::LayerFor(std::uint64_t key, int width, int height) {
    auto it = layers_.find(key);
    if (it != layers_.end() && (it->second.width != width || it->second.height != height)) {
        target_.DestroyPicture(it->second.picture);
        layers_.erase(it);
        it = layers_.end();
    }
    if (it == layers_.end()) {
        Layer l{target_.CreateLayer(width, height), width, height, 0};
        if (!l.picture) return nullptr;
        // Unchanged compares this count, so a new layer forces a repaint even if the commands look
        // the same.
        ++layersMade_;
        it = layers_.emplace(key, l).first;
    }
    it->second.lastUse = frame_;
    return &it->second;
}

void Renderer::DrawSkeleton(const SkeletonInstance& skeleton, std::uint64_t key, Color tint, const PictureMap& map,
                            const NodeProjection& projection) {
    if (tint.a <= 0) return;
    SkeletonPose pose = skeleton.Pose();
    if (pose.parts.empty()) return;
    const Sprite& picture = *skeleton.Shown()->Picture();
    const Texture2D* tex = picture.Texture().Get();
    if (!tex) return;
    const TextureCache::Entry* texture = textures_.Get(*tex);
    if (!texture) return;
    const float tw = static_cast<float>(tex->Width()), th = static_cast<float>(tex->Height());
    // Part sources are in texture pixels with rows from the top, so the bottom edge has the larger
    // v.
    auto uvOf = [&](const Rect& src, Vec2& bottomLeft, Vec2& topRight) {
        bottomLeft = {src.x / tw, (src.y + src.height) / th};
        topRight = {(src.x + src.width) / tw, src.y / th};
    };
    ++stats_.world;
    Layer* layer = nullptr;
    int lw = 0, lh = 0;
    float mx = 0, my = 0;
    // Parts overlap, and fading each one would let those beneath show: two parts at alpha 0.5
    // cover 0.75 where they meet. Composing them at full strength and fading the layer once gives
    // 0.5 throughout.
    if (tint.a < 1) {
        lw = static_cast<int>(std::ceil(picture.Width() * (1 + 2 * SkeletonPose::kMargin)));
        lh = static_cast<int>(std::ceil(picture.Height() * (1 + 2 * SkeletonPose::kMargin)));
        // Taken from the rounded-up layer size and not from the margin, so the picture stays
        // centred in the layer.
        mx = (static_cast<float>(lw) - picture.Width()) / 2;
        my = (static_cast<float>(lh) - picture.Height()) / 2;
        layer = LayerFor(key, lw, lh);
    }
    // Also taken when LayerFor returned null; the tint then goes on every part by itself.
    if (!layer) {
        // Opaque: the parts straight onto the target, tinted.
        for (const auto& part : pose.parts) {
            Vec2 bl, tr;
            uvOf(part.source, bl, tr);
            Rect local{map.origin.x + part.place.x * map.scale, map.origin.y + part.place.y * map.scale,
                       part.place.width * map.scale, part.place.height * map.scale};
            DrawRect(texture, local, bl, tr, tint, projection);
        }
        return;
    }
    // See-through: the parts composed in the layer (picture pixels, y down), then the layer faded.
    list_.BeginLayer(layer->picture);
    // The parts go in uncoloured, because the tint is applied once, when the layer is drawn.
    SDL_Color white{255, 255, 255, 255};
    for (const auto& part : pose.parts) {
        Vec2 bl, tr;
        uvOf(part.source, bl, tr);
        float x0 = part.place.x + mx, x1 = x0 + part.place.width;
        // Places count y upwards and layer rows downwards. With lh 120, my 10 and a part 30 high
        // at y 20, the bottom is 120 - 30 = 90 and the top 60.
        float yBottom = static_cast<float>(lh) - (part.place.y + my);
        float yTop = yBottom - part.place.height;
        Vertex v[4] = {
            {{x0, yBottom}, bl, white},
            {{x0, yTop}, {bl.x, tr.y}, white},
            {{x1, yTop}, tr, white},
            {{x1, yBottom}, {tr.x, bl.y}, white},
        };
        list_.DrawQuad(texture->picture, false, v);
    }
    list_.EndLayer();
    ++stats_.layers;
    TextureCache::Entry whole{layer->picture, false, 0, 0, 0, 0};
    // The rectangle takes in the margin: it starts mx and my picture pixels before the picture's
    // own corner, so the picture itself lands where the direct path would put it.
    Rect local{map.origin.x - mx * map.scale, map.origin.y - my * map.scale, static_cast<float>(lw) * map.scale,
               static_cast<float>(lh) * map.scale};
    DrawRect(&whole, local, {0, 1}, {1, 0}, tint, projection);
}

void Renderer::DrawCanvas(const CanvasTree& tree) {
    // The levels above the canvas, as the node itself works them out; below it the walk carries them.
    levels_.clear();
    groupNodes_.clear();
    groupAlphaKnown_ = false;
    Node& root = *nodes_[tree.first].node;
    // Collected from the nearest parent upwards and then reversed, because LocalToWorld expects
    // the topmost ancestor first and DrawTree pushes deeper levels at the end.
    for (const Node* n = root.Parent(); n; n = n->Parent()) {
        Vec3 s = n->LocalScale();
        Quat r = n->LocalRotation();
        levels_.push_back({r, s, n->LocalPosition(), !(r == Quat::Identity()), !(s == Vec3::One())});
    }
    std::reverse(levels_.begin(), levels_.end());
    Node* parent = root.Parent();
    // The walk starts without a clip, and a canvas without a parent gets an empty parent size and
    // rectangle.
    Walk walk{tree.canvas->EventCamera(), nullptr, parent ? parent->RectSize() : Vec2{}, parent ? parent->LocalRect() : Rect{}};
    DrawTree(tree.first, walk);
}

void Renderer::DrawTree(std::uint32_t index, const Walk& walk) {
    const DrawNode& d = nodes_[index];
    Node& node = *d.node;
    // The nodes are those of the scene's current shape, so every one is still there.
    if (!node.ActiveSelf()) return;
    // Size and rectangle come from the parent values carried in walk, so the chain of parents is
    // not climbed again for each node.
    Vec2 size = node.RectSizeIn(walk.parentSize);
    Rect rect = node.RectOfSize(size);
    Vec3 s = node.LocalScale();
    Quat r = node.LocalRotation();
    Vec3 position = node.LocalPositionIn(walk.parentRect);  // a root's parent rectangle is empty
    // Pushed before any projection is made, since LocalToWorld has to include this node. The early
    // return above comes before the push, which keeps pushes and pops paired.
    levels_.push_back({r, s, position, !(r == Quat::Identity()), !(s == Vec3::One())});
    if (d.groups) {
        groupNodes_.push_back(index);
        groupAlphaKnown_ = false;
    }

    std::optional<NodeProjection> projection;
    // Made at most once per node, and not at all for one that has neither parts nor a clip.
    auto project = [&]() -> const NodeProjection& {
        if (!projection) {
            Vec3 origin, axisX, axisY;
            LocalToWorld(origin, axisX, axisY);
            projection.emplace(origin, axisX, axisY, walk.camera, static_cast<float>(targetHeight_));
        }
        return *projection;
    };
    // inner.clip may point at this local; it stays alive while the children below are drawn.
    SDL_Rect own{};
    Walk inner{walk.camera, walk.clip, size, rect};
    bool shown = true;
    if ((d.mask && d.mask->IsActiveAndEnabled()) ||
        (!viewports_.empty() && std::find(viewports_.begin(), viewports_.end(), &node) != viewports_.end())) {
        const NodeProjection& p = project();
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        // A turned node's corners do not form an upright box, so the clip is the upright rectangle
        // around all four.
        for (Vec2 corner : {rect.Min(), Vec2{rect.x, rect.y + rect.height}, rect.Max(), Vec2{rect.x + rect.width, rect.y}}) {
            Vec2 t;
            // One corner that cannot be projected hides the node and everything below it.
            if (!p.ToTarget(corner, t)) {
                shown = false;
                break;
            }
            x0 = std::min(x0, t.x);
            y0 = std::min(y0, t.y);
            x1 = std::max(x1, t.x);
            y1 = std::max(y1, t.y);
        }
        if (shown) {
            SDL_Rect box{static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)), 0, 0};
            // Each edge is rounded by itself and the size is their difference, so boxes that share
            // an edge also meet in pixels. Edges at 10.4 and 20.6 give x 10 and width 11.
            box.w = static_cast<int>(std::lround(x1)) - box.x;
            box.h = static_cast<int>(std::lround(y1)) - box.y;
            // Intersecting with the enclosing clip means a nested mask can narrow the visible area
            // but not widen it.
            if (walk.clip && !SDL_IntersectRect(&box, walk.clip, &own)) shown = false;
            if (!walk.clip) own = box;
            if (own.w <= 0 || own.h <= 0) shown = false;
        }
        if (shown) {
            inner.clip = &own;
            SetClip(inner.clip);
        }
    }
    if (shown) {
        if (d.partCount > 0) DrawComponents(d, rect, project());
        // The first child follows its parent directly, and each child's end is the index of the
        // next sibling.
        for (std::uint32_t child = index + 1; child < d.end; child = nodes_[child].end) DrawTree(child, inner);
        // The pointers differ only if this node set a clip; the enclosing one is put back for the
        // siblings that follow.
        if (inner.clip != walk.clip) SetClip(walk.clip);
    }
    if (d.groups) {
        groupNodes_.pop_back();
        // The stored alpha may include the groups just removed.
        groupAlphaKnown_ = false;
    }
    levels_.pop_back();
}

void Renderer::DrawComponents(const DrawNode& d, const Rect& rect, const NodeProjection& projection) {
    bool alphaKnown = false, allowKnown = false, allow = true;
    float alpha = 1;
    // The group alpha is fetched for the first graphic that needs it and then shared by the node's
    // other graphics.
    auto drawColor = [&](const Graphic& g) {
        if (!alphaKnown) {
            alpha = GroupAlpha();
            alphaKnown = true;
        }
        Color c = g.GetColor();
        c.a *= alpha;
        return c;
    };
    for (std::uint32_t i = d.firstPart; i < d.firstPart + d.partCount; ++i) {
        const Part& part = parts_[i];
        // These parts draw nothing themselves; they act through GroupAlpha and StateTint.
        if (part.kind == PartKind::Group || part.kind == PartKind::Selectable) continue;
        auto* graphic = static_cast<Graphic*>(part.component);
        if (!graphic->IsActiveAndEnabled()) continue;  // never so once removed
        switch (part.kind) {
            case PartKind::Text: {
                // Characters carry their own colours, so the tint holds only the widget state and
                // the group alpha, not the graphic's colour.
                Color tint = StateTint(d, *graphic, allowKnown, allow);
                if (!alphaKnown) {
                    alpha = GroupAlpha();
                    alphaKnown = true;
                }
                tint.a *= alpha;
                DrawText(*static_cast<Text*>(graphic), tint, projection);
                break;
            }
            case PartKind::Image:
                DrawImage(*static_cast<Image*>(graphic), drawColor(*graphic) * StateTint(d, *graphic, allowKnown, allow), rect,
                          projection);
                break;
            case PartKind::RawImage:
                DrawRawImage(*static_cast<RawImage*>(graphic), drawColor(*graphic) * StateTint(d, *graphic, allowKnown, allow),
                             rect, projection);
                break;
            case PartKind::Skeleton: {
                auto* sk = static_cast<SkeletonGraphic*>(graphic);
                const auto& data = sk->Skeleton().Shown();
                if (!data || !data->Picture() || data->Picture()->Width() <= 0 || data->Picture()->Height() <= 0) continue;
                // The picture fitted into the rectangle, centred.
                float pw = data->Picture()->Width(), ph = data->Picture()->Height();
                // The smaller ratio fits both sides: a 400x200 picture in a 100x100 rectangle gets
                // min(0.25, 0.5) = 0.25, so it is 100x50 with 25 left above and below.
                float scale = std::min(rect.width / pw, rect.height / ph);
                // Written as a negation so that NaN is refused along with zero and negative
                // scales.
                if (!(scale > 0)) continue;
                PictureMap map{{rect.x + (rect.width - pw * scale) / 2, rect.y + (rect.height - ph * scale) / 2}, scale};
                DrawSkeleton(sk->Skeleton(), sk->InstanceId(), drawColor(*sk) * StateTint(d, *sk, allowKnown, allow), map,
                             projection);
                break;
            }
            case PartKind::Group:
            case PartKind::Selectable: break;
        }
    }
}

void Renderer::DrawImage(Image& image, Color color, Rect r, const NodeProjection& projection) {
    if (color.a <= 0) return;
    // Without a sprite the texture stays null, and the rectangle is drawn as a plain block of
    // colour.
    Rect uv{0, 0, 1, 1};
    const TextureCache::Entry* texture = nullptr;
    if (const auto& sprite = image.ActiveSprite()) {
        const auto& tex = sprite->Texture();
        if (tex && tex->Width() > 0 && tex->Height() > 0) {
            texture = textures_.Get(*tex);
            Rect px = sprite->TextureRect();
            float w = static_cast<float>(tex->Width());
            float h = static_cast<float>(tex->Height());
            uv = {px.x / w, px.y / h, px.width / w, px.height / h};
            // Sizes are checked first to keep zero out of the divisions. A 200x100 area in a
            // 100x100 rectangle has aspect 2 against 1, so the height becomes 100 / 2 = 50 and the
            // picture moves in by 25.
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
    // Rectangle and texture area shrink together, so the picture is cut off and not squeezed: 0.25
    // of a rectangle 200 wide shows the left 50 with the left quarter of the area. This follows
    // the aspect step, so the fill is measured on the fitted rectangle.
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

void Renderer::DrawRawImage(RawImage& raw, Color color, Rect r, const NodeProjection& projection) {
    if (color.a <= 0) return;
    const TextureCache::Entry* texture = nullptr;
    if (const auto& tex = raw.GetTexture()) {
        texture = textures_.Get(*tex);
        // A texture that cannot be fetched draws nothing, whereas a raw image with no texture at
        // all is drawn as plain colour.
        if (!texture) return;
    }
    // uvRect counts from the bottom of the texture, its rows from the top.
    Rect u = raw.uvRect;
    auto clamp = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    // A uvRect with y 0.25 and height 0.5 gives v 0.75 at the bottom and 0.25 at the top. Values
    // beyond 0 to 1 are held at the edge, so the texture does not repeat.
    Vec2 bl{clamp(u.x), clamp(1 - u.y)}, tr{clamp(u.x + u.width), clamp(1 - u.y - u.height)};
    if (texture && raw.GetMaterialFloat("_UseGlitch") >= 0.5f) {
        Vertex v[4];
        // The corners are projected here because GlitchOf measures the picture in target pixels.
        if (!Corners(r, bl, tr, color, projection, v)) return;
        list_.DrawGlitch(texture->picture, texture->opaque, v, GlitchOf(v));
        ++stats_.quads;
        ++stats_.glitches;
        return;
    }
    DrawRect(texture, r, bl, tr, color, projection);
}

DrawTarget::Glitch Renderer::GlitchOf(const Vertex (&v)[4]) const {
    // Bands and split from the frame number: the same frame always looks the same, the next
    // one differently.
    SplitMix rng{glitchSeed_ * 0x2545F4914F6CDD1Dull + 17};
    // Corners orders the vertices bottom left, top left, top right, bottom right, so height is
    // measured along the left edge and width along the top.
    float top = std::min(v[1].position.y, v[0].position.y);
    float height = std::fabs(v[0].position.y - v[1].position.y);
    float width = std::fabs(v[2].position.x - v[1].position.x);
    DrawTarget::Glitch g;
    // Gives 3 to 6 bands.
    int bands = 3 + static_cast<int>(rng.Next() % 4);
    for (int i = 0; i < bands; ++i) {
        float y = top + rng.Unit() * height;
        // Each band is 2 to 9 percent of the height. One that starts near the lower edge may reach
        // past it.
        float h = height * (0.02f + 0.07f * rng.Unit());
        // Moves the band by 1.5 to 6.5 percent of the width to either side, later rounded to whole
        // pixels.
        float shift = width * (0.015f + 0.05f * rng.Unit()) * (rng.Next() % 2 ? 1.0f : -1.0f);
        g.bands.push_back({y, y + h, std::round(shift)});
    }
    // At a width of 1000 the split lies between 3 and 9 pixels; on narrow pictures the floor of 2
    // takes over.
    g.split = std::round(std::max(2.0f, width * (0.003f + 0.006f * rng.Unit())));
    return g;
}

// Fills v with the rectangle's corners in target pixels. On false the array is only partly
// converted, so callers must drop the whole quad.
bool Renderer::Corners(Rect r, Vec2 uvBottomLeft, Vec2 uvTopRight, const Color& color, const NodeProjection& projection,
                       Vertex (&v)[4]) {
    SDL_Color c = ToSdl(color);
    v[0] = {{r.x, r.y}, uvBottomLeft, c};
    v[1] = {{r.x, r.y + r.height}, {uvBottomLeft.x, uvTopRight.y}, c};
    v[2] = {{r.x + r.width, r.y + r.height}, uvTopRight, c};
    v[3] = {{r.x + r.width, r.y}, {uvTopRight.x, uvBottomLeft.y}, c};
    for (auto& vertex : v) {
        // The local point is passed by value, so the result can be written back over the same
        // vertex.
        if (!projection.ToTarget(vertex.position, vertex.position)) return false;
    }
    return true;
}

void Renderer::DrawRect(const TextureCache::Entry* texture, Rect r, Vec2 uvBottomLeft, Vec2 uvTopRight, const Color& color,
                        const NodeProjection& projection) {
    Vertex v[4];
    if (!Corners(r, uvBottomLeft, uvTopRight, color, projection, v)) return;
    // A null texture becomes a null picture, which the callers use for plain colour.
    list_.DrawQuad(texture ? texture->picture : nullptr, texture && texture->opaque, v);
    ++stats_.quads;
}

void Renderer::DrawText(Text& text, Color tint, const NodeProjection& projection) {
    if (tint.a <= 0) return;
    const TextInfo& info = text.GetTextInfo();
    float scale = projection.VerticalScale();
    for (const CharacterInfo& ci : info.characterInfo) {
        if (!ci.isVisible || ci.pointSize <= 0) continue;
        const auto& vc = ci.vertexColors;
        // A fully transparent character is skipped before Get, so no glyph is rasterised for it.
        if (vc[0].a == 0 && vc[1].a == 0 && vc[2].a == 0 && vc[3].a == 0) continue;
        // The raster matches the size on screen: 24 points at a scale of 1.5 uses a 36 pixel
        // glyph.
        int pixels = GlyphCache::ClampPixelSize(ci.pointSize * scale);
        const GlyphCache::Glyph& g = glyphs_.Get(ci.character, ci.bold, ci.italic, pixels);
        if (!g.picture) continue;
        // Converts raster pixels back to local units, 24 / 36 in that case. The quad therefore
        // keeps its proper size even when the pixel size was clamped.
        float unit = ci.pointSize / static_cast<float>(pixels);
        float x0 = ci.origin.x + g.left * unit;
        float x1 = x0 + static_cast<float>(g.width) * unit;
        float top = ci.origin.y + g.top * unit;
        // Local y points up, so the bottom is found by subtracting the height.
        float bottom = top - static_cast<float>(g.height) * unit;
        Vertex v[4] = {
            {{x0, bottom}, {0, 1}, ToSdl(vc[0], tint)},
            {{x0, top}, {0, 0}, ToSdl(vc[1], tint)},
            {{x1, top}, {1, 0}, ToSdl(vc[2], tint)},
            {{x1, bottom}, {1, 1}, ToSdl(vc[3], tint)},
        };
        bool visible = true;
        // Once one corner fails, the rest are no longer projected and the character is dropped
        // whole.
        for (auto& vertex : v) visible = visible && projection.ToTarget(vertex.position, vertex.position);
        if (!visible) continue;
        list_.DrawQuad(g.picture, false, v);
        ++stats_.glyphs;
    }
}

}  // namespace engine
