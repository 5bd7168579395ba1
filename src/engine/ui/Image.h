#pragma once

#include <utility>

#include "engine/assets/Sprite.h"
#include "engine/core/Ref.h"
#include "engine/serial/FieldEnumNames.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"

namespace engine {

// A sprite drawn in the rectangle, tinted by the colour. Its preferred size is the sprite's.
class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };

    void Fields(FieldVisitor& v) override;
    void OnAfterLoad() override;

    Type type = Type::Simple;
    bool preserveAspect = false;
    float fillAmount = 1;

    const Ref<Sprite>& GetSprite() const { return sprite_; }
    void SetSprite(Ref<Sprite> sprite);
    // Drawn in place of the sprite while set (a widget's state picture); not stored, and the
    // size and layout still follow the sprite.
    void SetOverrideSprite(Ref<Sprite> sprite);
    const Ref<Sprite>& ActiveSprite() const { return overrideSprite_ ? overrideSprite_ : sprite_; }
    // The rectangle takes the sprite's size in pixels (anchors collapsed to the minimum
    // anchor); nothing happens without a sprite.
    void SetNativeSize();

    float PreferredWidth() const override { return sprite_ ? sprite_->Width() : 0; }
    float PreferredHeight() const override { return sprite_ ? sprite_->Height() : 0; }

private:
    Ref<Sprite> sprite_;
    Ref<Sprite> overrideSprite_;
};

template <>
struct FieldEnumNames<Image::Type> {
    static constexpr std::pair<Image::Type, const char*> Values[] = {
        {Image::Type::Simple, "Simple"},
        {Image::Type::Sliced, "Sliced"},
        {Image::Type::Tiled, "Tiled"},
        {Image::Type::Filled, "Filled"},
    };
};

}  // namespace engine
