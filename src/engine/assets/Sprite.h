#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"

namespace engine {

// A rectangle of a texture, in pixels measured from the texture's top-left corner, with a
// pivot in the rectangle (0..1, (0.5, 0.5) is the centre).
class Sprite : public Asset {
public:
    Sprite() = default;
    Sprite(Ref<Texture2D> texture, Rect rect, Vec2 pivot = {0.5f, 0.5f});

    // The whole texture as one sprite.
    static Ref<Sprite> Whole(const Ref<Texture2D>& texture);

    AssetKind Kind() const override { return AssetKind::Sprite; }
    const Ref<Texture2D>& Texture() const { return texture_; }
    Rect TextureRect() const { return rect_; }
    Vec2 Pivot() const { return pivot_; }
    float Width() const { return rect_.width; }
    float Height() const { return rect_.height; }

    void ForEachDependency(const std::function<void(const Asset&)>& fn) const override;

private:
    Ref<Texture2D> texture_;
    Rect rect_;
    Vec2 pivot_{0.5f, 0.5f};
};

}  // namespace engine
