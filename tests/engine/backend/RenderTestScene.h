/*
 * Builds a scene with one canvas, renders it in software to a 1920x1080 surface and lets tests
 * read the result back as pixels. Tests add nodes with the Add helpers, call Draw, then query At,
 * Count or LitColumns, which see whatever the last draw left on the target. Positions given to Add
 * are canvas units with y up, while queries use target pixels with y down.
 */
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>

#include "engine/backend/SoftwareDrawTarget.h"
#include "engine/backend/Renderer.h"
#include "engine/core/Scene.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"

// An overlay canvas on a 1920x1080 screen drawn offscreen, with pixel queries.
struct RenderTestScene {
    struct Pixel {
        int r, g, b;
    };

    engine::Scene scene;
    engine::Ref<engine::Node> canvasNode;
    // Declared before renderer, which is constructed from it; members are built in this order.
    engine::SoftwareDrawTarget target{1920, 1080};
    engine::Renderer renderer{target};

    RenderTestScene() {
        engine::Screen::SetSize(1920, 1080);
        canvasNode = engine::Node::Create("Canvas");
        canvasNode->AddComponent<engine::Canvas>();
    }

    // A node centred at (x, y) of the canvas (origin at the centre, y up) of size w x h.
    engine::Ref<engine::Node> Add(const std::string& name, engine::Node* parent, float x, float y, float w, float h) {
        auto n = engine::Node::Create(name, parent ? parent : canvasNode.Get());
        n->SetAnchoredPosition({x, y});
        n->SetSizeDelta({w, h});
        return n;
    }

    engine::Ref<engine::Text> AddText(const std::string& name, engine::Node* parent, float x, float y, float w, float h,
                                      const std::string& text, engine::Color color, float size = 60) {
        auto t = Add(name, parent, x, y, w, h)->AddComponent<engine::Text>();
        t->SetFontSize(size);
        t->SetColor(color);
        t->SetText(text);
        return t;
    }

    engine::Ref<engine::Image> AddImage(const std::string& name, engine::Node* parent, float x, float y, float w, float h,
                                        engine::Color color, engine::Ref<engine::Sprite> sprite = {}) {
        auto i = Add(name, parent, x, y, w, h)->AddComponent<engine::Image>();
        i->SetColor(color);
        if (sprite) i->SetSprite(sprite);
        return i;
    }

    // A texture from rows of 0xRRGGBBAA pixels, the first row at the top.
    static engine::Ref<engine::Texture2D> MakeTexture(const std::vector<std::vector<std::uint32_t>>& rows) {
        std::vector<std::uint8_t> px;
        for (auto& row : rows) {
            for (auto v : row) {
                // Splits each value from the high byte down, so 0x800000FF is stored as the bytes
                // 128, 0, 0, 255.
                for (int shift : {24, 16, 8, 0}) px.push_back(static_cast<std::uint8_t>((v >> shift) & 255));
            }
        }
        // The width comes from the first row, so there must be at least one row and all rows must
        // be equally long.
        return engine::MakeRef<engine::Texture2D>(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), px);
    }

    void Draw() {
        // Steps the scene by a 60th of a second first; a test that needs the same scene frame
        // drawn again calls renderer.Draw itself.
        scene.Frame(1.0 / 60.0);
        renderer.Draw(scene);
    }

    Pixel At(int x, int y) const {
        SDL_Surface* s = target.Surface();
        // pitch counts bytes, so the row is found on a byte pointer before the cast lets x index
        // whole 32-bit pixels. Callers keep x and y inside the target.
        auto v = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch)[x];
        return {static_cast<int>((v >> 16) & 255), static_cast<int>((v >> 8) & 255), static_cast<int>(v & 255)};
    }

    // Pixels of the target rectangle [x0, x1) x [y0, y1) (pixels, y down) that pass.
    int Count(int x0, int y0, int x1, int y1, const std::function<bool(Pixel)>& pass) const {
        int n = 0;
        // The clamping lets callers pass rectangles that reach past the target, since At does no
        // range check.
        for (int y = std::max(0, y0); y < std::min(1080, y1); ++y) {
            for (int x = std::max(0, x0); x < std::min(1920, x1); ++x) n += pass(At(x, y)) ? 1 : 0;
        }
        return n;
    }
    int CountAll(const std::function<bool(Pixel)>& pass) const { return Count(0, 0, 1920, 1080, pass); }

    // Horizontal extent of the lit pixels: {min x, max x}, {-1, -1} when none.
    std::pair<int, int> LitColumns() const {
        int lo = -1, hi = -1;
        for (int x = 0; x < 1920; ++x) {
            for (int y = 0; y < 1080; ++y) {
                Pixel p = At(x, y);
                if (p.r + p.g + p.b > 0) {
                    // lo keeps the first lit column while hi moves on with each later one; a
                    // single lit pixel settles a column.
                    if (lo < 0) lo = x;
                    hi = x;
                    break;
                }
            }
        }
        return {lo, hi};
    }

    static bool Lit(Pixel p) { return p.r + p.g + p.b > 0; }
};
