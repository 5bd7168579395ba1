#pragma once

#include <map>
#include <string>

#include "engine/assets/Sprite.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/media/MaterialFloats.h"

namespace engine {

// A sprite shown in the world at its node's transform (PixelsPerUnit pixels of the sprite to a
// world unit, placed by the sprite's pivot), tinted by its colour and mirrored by the flips;
// the sorting layer and order say which world sprites cover which. Named float parameters go
// to the material that draws it ("_OutlineAlpha" ...).
class SpriteRenderer : public Component {
public:
    static constexpr float PixelsPerUnit = 100;

    const Ref<Sprite>& GetSprite() const { return sprite_; }
    void SetSprite(Ref<Sprite> sprite) { sprite_ = std::move(sprite); }
    Color GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    // Alpha alone, for fades; red, green and blue stay.
    float GetAlpha() const { return color_.a; }
    void SetAlpha(float a) { color_.a = a; }

    bool flipX = false;
    bool flipY = false;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    void SetMaterialFloat(const std::string& name, float value) { material_.Set(name, value); }
    // 0 for a parameter never set.
    float GetMaterialFloat(const std::string& name) const { return material_.Get(name); }
    const std::map<std::string, float>& MaterialFloats() const { return material_.All(); }

    void Fields(FieldVisitor& v) override;

private:
    Ref<Sprite> sprite_;
    Color color_ = Color::White();
    engine::MaterialFloats material_;
};

}  // namespace engine
