/*
 * Records a frame's draw calls as plain commands and replays them into a target, leaving out what
 * a later full cover hides. A frame begins with Reset, which takes the target's size; the
 * recording calls then keep track of clip, layer and the latest cover as they append. SameAsLast
 * has to be asked before PlayInto, because playing moves the commands into the last frame and
 * leaves the list empty.
 */
#include "engine/backend/DrawList.h"

#include <algorithm>

namespace engine {

// The last frame and played_ are left alone, so the new recording can still be compared with it.
void DrawList::Reset(int width, int height) {
    commands_.clear();
    glitches_.clear();
    width_ = width;
    height_ = height;
    clipped_ = false;
    inLayer_ = false;
    lastCover_ = 0;
}

void DrawList::SetClip(const SDL_Rect* clip) {
    Command c{clip ? Op::Clip : Op::NoClip};
    if (clip) c.clip = *clip;
    // A clip that holds the whole target hides nothing and does not count: on 800 by 600, a clip
    // of 0, 0, 800, 600 leaves clipped_ false, while a height of 599 sets it.
    clipped_ = clip && !(clip->x <= 0 && clip->y <= 0 && clip->x + clip->w >= width_ && clip->y + clip->h >= height_);
    commands_.push_back(c);
}

// True only if every pixel of the target is painted over with full opacity, so a plain fill, a
// corner with alpha below 255 or a quad inside a layer does not qualify.
bool DrawList::Covers(const Vertex (&v)[4], bool opaque, const DrawTarget::Picture* picture) const {
    if (!picture || !opaque || clipped_ || inLayer_) return false;
    for (const auto& vertex : v) {
        if (vertex.color.a != 255) return false;
    }
    // The test below uses the bounding box, which is what the quad fills only when its sides are
    // upright. Taking min and max lets mirrored quads pass too.
    bool upright = v[0].position.x == v[1].position.x && v[2].position.x == v[3].position.x &&
                   v[1].position.y == v[2].position.y && v[0].position.y == v[3].position.y;
    if (!upright) return false;
    float left = std::min(v[1].position.x, v[2].position.x), right = std::max(v[1].position.x, v[2].position.x);
    float top = std::min(v[1].position.y, v[0].position.y), bottom = std::max(v[1].position.y, v[0].position.y);
    return left <= 0 && top <= 0 && right >= static_cast<float>(width_) && bottom >= static_cast<float>(height_);
}

// Compares the bounding box, so a slanted quad near a corner may be kept although it touches
// nothing, but none that reaches the target is dropped. A quad that just meets an edge is kept.
bool DrawList::Outside(const Vertex (&v)[4]) const {
    if (inLayer_) return false;  // layer pixels, not the target's
    float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
    for (const auto& vertex : v) {
        x0 = std::min(x0, vertex.position.x);
        x1 = std::max(x1, vertex.position.x);
        y0 = std::min(y0, vertex.position.y);
        y1 = std::max(y1, vertex.position.y);
    }
    return x1 < 0 || y1 < 0 || x0 > static_cast<float>(width_) || y0 > static_cast<float>(height_);
}

void DrawList::DrawQuad(DrawTarget::Picture* picture, bool opaque, const Vertex (&v)[4]) {
    if (Outside(v)) return;  // would touch no pixel
    // The size before appending is the index of this very command, so playing starts with the
    // cover itself.
    if (Covers(v, opaque, picture)) lastCover_ = commands_.size();
    Command& c = commands_.emplace_back();
    c.op = Op::Quad;
    c.picture = picture;
    c.opaque = opaque;
    std::copy(std::begin(v), std::end(v), c.v);
}

void DrawList::DrawGlitch(DrawTarget::Picture* picture, bool opaque, const Vertex (&v)[4], const DrawTarget::Glitch& glitch) {
    if (Covers(v, opaque, picture)) lastCover_ = commands_.size();
    Command c{Op::Glitch, picture, opaque};
    std::copy(std::begin(v), std::end(v), c.v);
    // Commands hold an index instead of the glitch, whose bands are a vector of their own.
    c.glitch = glitches_.size();
    glitches_.push_back(glitch);
    commands_.push_back(c);
}

// Until EndLayer, positions are layer pixels, so the cover and outside tests are off. One flag is
// enough because layers do not nest.
void DrawList::BeginLayer(DrawTarget::Picture* layer) {
    inLayer_ = true;
    commands_.push_back({Op::BeginLayer, layer});
}

void DrawList::EndLayer() {
    inLayer_ = false;
    commands_.push_back({Op::EndLayer});
}

void DrawList::PlayInto(DrawTarget& target) {
    // Without a cover this is 0 and everything is played. With a cover at index 3 of 5 commands, 3
    // are left out and 2 played. A cover is never noted inside a layer, so playing cannot start
    // between BeginLayer and EndLayer.
    culled_ = lastCover_;
    // The clip in force at the cover is the last one set before it.
    const Command* clip = nullptr;
    for (std::size_t i = 0; i < lastCover_; ++i) {
        if (commands_[i].op == Op::Clip || commands_[i].op == Op::NoClip) clip = &commands_[i];
    }
    if (clip) target.SetClip(clip->op == Op::Clip ? &clip->clip : nullptr);
    for (std::size_t i = lastCover_; i < commands_.size(); ++i) {
        const Command& c = commands_[i];
        switch (c.op) {
            case Op::Clip: target.SetClip(&c.clip); break;
            case Op::NoClip: target.SetClip(nullptr); break;
            case Op::Quad: target.DrawQuad(c.picture, c.opaque, c.v); break;
            case Op::Glitch: target.DrawGlitch(c.picture, c.opaque, c.v, glitches_[c.glitch]); break;
            case Op::BeginLayer: target.BeginLayer(c.picture); break;
            case Op::EndLayer: target.EndLayer(); break;
        }
    }
    // Kept as the last frame; the vectors' room is reused by the next.
    lastCommands_.swap(commands_);
    // Swapped together with the commands, whose indices point into it.
    lastGlitches_.swap(glitches_);
    commands_.clear();
    glitches_.clear();
    played_ = true;
}

// Fields an op does not use keep their defaults and so compare equal. Pictures are compared by
// address, not by pixels, and glitches by index; SameAsLast compares their contents.
bool DrawList::Same(const Command& a, const Command& b) {
    if (a.op != b.op || a.picture != b.picture || a.opaque != b.opaque || a.glitch != b.glitch) return false;
    if (a.op == Op::Clip && (a.clip.x != b.clip.x || a.clip.y != b.clip.y || a.clip.w != b.clip.w || a.clip.h != b.clip.h)) {
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        const Vertex &p = a.v[i], &q = b.v[i];
        if (p.position.x != q.position.x || p.position.y != q.position.y || p.uv.x != q.uv.x || p.uv.y != q.uv.y ||
            p.color.r != q.color.r || p.color.g != q.color.g || p.color.b != q.color.b || p.color.a != q.color.a) {
            return false;
        }
    }
    return true;
}

bool DrawList::SameAsLast() const {
    // Without played_, an empty first recording would match the empty last frame. Equal sizes also
    // keep the indexing below in range.
    if (!played_ || commands_.size() != lastCommands_.size() || glitches_.size() != lastGlitches_.size()) return false;
    for (std::size_t i = 0; i < commands_.size(); ++i) {
        if (!Same(commands_[i], lastCommands_[i])) return false;
    }
    for (std::size_t i = 0; i < glitches_.size(); ++i) {
        const auto &g = glitches_[i], &h = lastGlitches_[i];
        if (g.split != h.split || g.bands.size() != h.bands.size()) return false;
        for (std::size_t b = 0; b < g.bands.size(); ++b) {
            if (g.bands[b].top != h.bands[b].top || g.bands[b].bottom != h.bands[b].bottom || g.bands[b].shift != h.bands[b].shift) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace engine
