/*
 * Turns the engine's quads, pictures and layers into SDL renderer calls. A quad goes to DrawQuad,
 * which uses a rectangle fill or copy where it can and two triangles otherwise; DrawGlitch builds
 * its effect out of such quads. Everything lands in the renderer's current target, which
 * BeginLayer swaps for a layer and EndLayer puts back along with the clip. Blend mode and tint are
 * left set on the renderer and its textures, so each drawing path sets what it needs before
 * drawing.
 */
#include "engine/backend/SdlDrawTarget.h"

#include <SDL.h>

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {

// A Picture handle is the SDL_Texture pointer itself under another type, so only pictures and
// layers made by this class may be passed in.
SDL_Texture* AsTexture(DrawTarget::Picture* p) { return reinterpret_cast<SDL_Texture*>(p); }

bool SameColor(const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

}  // namespace

// The clip is left switched off afterwards, so a caller that wants one sets it after clearing.
void SdlDrawTarget::Clear(SDL_Color color) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderClear(renderer_);
}

void SdlDrawTarget::SetClip(const SDL_Rect* clip) { SDL_RenderSetClipRect(renderer_, clip); }

// Copies the pixels into a static texture, so argb is not needed after the call; pitch is the
// length of a row in bytes. Returns null on failure, and DrawQuad takes a null picture as a plain
// coloured quad.
DrawTarget::Picture* SdlDrawTarget::CreatePicture(int width, int height, const std::uint32_t* argb, int pitch) {
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!t) {
        Log::Error(std::string("cannot make a texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(t, nullptr, argb, pitch);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return reinterpret_cast<Picture*>(t);
}

void SdlDrawTarget::DestroyPicture(Picture* picture) {
    if (picture) SDL_DestroyTexture(AsTexture(picture));
}

// Replaces full-width rows from top on; argb points at the first replaced row, not at the
// picture's first. The size must match the texture's. The range test subtracts so that it cannot
// overflow: with height 100 and top 90, 10 rows pass and 11 are refused.
bool SdlDrawTarget::UpdatePicture(Picture* picture, int width, int height, int top, int rows, const std::uint32_t* argb,
                                  int pitch) {
    int w = 0, h = 0;
    if (!picture || !argb || SDL_QueryTexture(AsTexture(picture), nullptr, nullptr, &w, &h) != 0 || w != width || h != height ||
        top < 0 || rows <= 0 || rows > height - top) {
        return false;
    }
    SDL_Rect part{0, top, width, rows};
    return SDL_UpdateTexture(AsTexture(picture), &part, argb, pitch) == 0;
}

// A new target texture has no defined content; BeginLayer clears it before anything is drawn.
DrawTarget::Picture* SdlDrawTarget::CreateLayer(int width, int height) {
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!t) {
        Log::Error(std::string("cannot make a layer: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return reinterpret_cast<Picture*>(t);
}

// Layers do not nest: starting one while another is open closes that one first, so screen_ always
// holds the target from outside the layers.
void SdlDrawTarget::BeginLayer(Picture* layer) {
    if (!layer) return;
    if (inLayer_) EndLayer();
    // Asked for rather than assumed to be the window, since the caller may itself be drawing into
    // a texture.
    screen_ = SDL_GetRenderTarget(renderer_);
    // Kept apart from the rectangle, because SDL gives an empty rectangle when clipping is off,
    // and setting that again would not mean "no clip".
    screenClipped_ = SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE;
    SDL_RenderGetClipRect(renderer_, &screenClip_);
    if (SDL_SetRenderTarget(renderer_, AsTexture(layer)) != 0) {
        Log::Error(std::string("cannot draw into a layer: ") + SDL_GetError());
        return;
    }
    inLayer_ = true;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    // Transparent black, written without blending, so that only what is drawn into the layer shows
    // later.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
}

void SdlDrawTarget::EndLayer() {
    if (!inLayer_) return;
    inLayer_ = false;
    // The target goes first, as switching it changes the renderer's clip; the saved clip is then
    // set for the old target.
    SDL_SetRenderTarget(renderer_, screen_);
    SDL_RenderSetClipRect(renderer_, screenClipped_ ? &screenClip_ : nullptr);
}

void SdlDrawTarget::DrawGlitch(Picture* picture, bool opaque, const Vertex (&v)[4], const Glitch& glitch) {
    const SDL_Color c = v[0].color;
    // Over black, red, green and blue copies added up give the picture back; each copy drawn
    // with its own offset splits the channels. Without full cover the black would show, so
    // a see-through picture keeps its channels together.
    if (!picture || !opaque || c.a != 255 || glitch.split == 0) {
        DrawTarget::DrawGlitch(picture, opaque, v, glitch);
        return;
    }
    Vertex black[4];
    for (int i = 0; i < 4; ++i) black[i] = {v[i].position, v[i].uv, {0, 0, 0, 255}};
    // The black base sits at the unshifted corners and wipes out what was there, so the three
    // copies add up from zero.
    DrawQuad(nullptr, true, black);
    SDL_Texture* texture = AsTexture(picture);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_ADD);
    // Draws one copy moved sideways by offset, its tint cut down to the mask's channel: a tint of
    // (200, 100, 50) under the red mask becomes (200, 0, 0).
    auto channel = [&](SDL_Color mask, float offset) {
        Vertex shifted[4];
        for (int i = 0; i < 4; ++i) {
            shifted[i] = v[i];
            shifted[i].position.x += offset;
            shifted[i].color = {static_cast<Uint8>(mask.r * c.r / 255), static_cast<Uint8>(mask.g * c.g / 255),
                                static_cast<Uint8>(mask.b * c.b / 255), 255};
        }
        DrawTarget::DrawGlitch(picture, false, shifted, glitch);
    };
    // Makes DrawQuad add its pixels whatever its opaque argument says. It must be cleared after
    // the copies, or later quads would add up too.
    additive_ = true;
    // With a split of 4, red lands 4 pixels to the right, green stays and blue lands 4 to the
    // left.
    channel({255, 0, 0, 255}, glitch.split);
    channel({0, 255, 0, 255}, 0);
    channel({0, 0, 255, 255}, -glitch.split);
    additive_ = false;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
}

// Corners run bottom-left, top-left, top-right, bottom-right, with y growing downwards. Quads that
// are turned, mirrored or of several colours go through the triangles at the end.
void SdlDrawTarget::DrawQuad(Picture* picture, bool opaque, const Vertex (&v)[4]) {
    SDL_Texture* texture = AsTexture(picture);
    bool uniform = SameColor(v[0].color, v[1].color) && SameColor(v[0].color, v[2].color) && SameColor(v[0].color, v[3].color);
    // With differing colours the first corner says nothing about the others, so only a uniform
    // quad can be dropped here.
    if (uniform && v[0].color.a == 0) return;
    // An upright, unmirrored rectangle is a plain copy.
    bool upright = v[0].position.x == v[1].position.x && v[2].position.x == v[3].position.x &&
                   v[1].position.y == v[2].position.y && v[0].position.y == v[3].position.y &&
                   v[0].position.x < v[3].position.x && v[1].position.y < v[0].position.y &&
                   v[0].uv.x == v[1].uv.x && v[2].uv.x == v[3].uv.x && v[1].uv.y == v[2].uv.y &&
                   v[0].uv.y == v[3].uv.y && v[0].uv.x < v[3].uv.x && v[1].uv.y < v[0].uv.y;
    const SDL_Color& c = v[0].color;
    // Adding wins over all else. Blending is skipped only if the picture is opaque and the tint
    // has full alpha.
    SDL_BlendMode blend = additive_ ? SDL_BLENDMODE_ADD : opaque && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    if (uniform && upright) {
        SDL_FRect dst{v[1].position.x, v[1].position.y, v[2].position.x - v[1].position.x, v[0].position.y - v[1].position.y};
        if (!texture) {
            SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
            SDL_RenderFillRectF(renderer_, &dst);
            return;
        }
        int w = 0, h = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
        // Both edges are rounded to whole texels and the size is their difference, so neighbouring
        // pieces of one picture share a border without gap or overlap. On a picture 256 wide, u
        // from 0.25 to 0.5 gives texels 64 to 128, a width of 64.
        SDL_Rect src{static_cast<int>(std::lround(v[1].uv.x * w)), static_cast<int>(std::lround(v[1].uv.y * h)), 0, 0};
        src.w = static_cast<int>(std::lround(v[2].uv.x * w)) - src.x;
        src.h = static_cast<int>(std::lround(v[0].uv.y * h)) - src.y;
        // A piece that rounds to no texels at all is not drawn.
        if (src.w <= 0 || src.h <= 0) return;
        SDL_SetTextureBlendMode(texture, blend);
        SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(texture, c.a);
        SDL_RenderCopyF(renderer_, texture, &src, &dst);
        return;
    }
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        vertices[i].position = {v[i].position.x, v[i].position.y};
        vertices[i].color = v[i].color;
        vertices[i].tex_coord = {v[i].uv.x, v[i].uv.y};
    }
    // Two triangles sharing the diagonal from corner 0 to corner 2.
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    if (texture) {
        // The blend chosen above looked at corner 0 only, so a quad of several colours is blended
        // in case another corner is see-through.
        SDL_SetTextureBlendMode(texture, uniform || additive_ ? blend : SDL_BLENDMODE_BLEND);
        // The tint is carried by the vertex colours here, so the one left on the texture by an
        // earlier plain copy is set back to neutral.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    SDL_RenderGeometry(renderer_, texture, vertices, 4, indices, 6);
}

}  // namespace engine
