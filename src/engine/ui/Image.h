#pragma once

#include "engine/assets/Sprite.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"

namespace engine {

// A sprite drawn in the rectangle, tinted by the colour. Its preferred size is the sprite's.
class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };

    Type type = Type::Simple;
    bool preserveAspect = false;
    float fillAmount = 1;

    const Ref<Sprite>& GetSprite() const { return sprite_; }
    void SetSprite(Ref<Sprite> sprite);
    // The rectangle takes the sprite's size in pixels (anchors collapsed to the minimum
    // anchor); nothing happens without a sprite.
    void SetNativeSize();

    float PreferredWidth() const override { return sprite_ ? sprite_->Width() : 0; }
    float PreferredHeight() const override { return sprite_ ? sprite_->Height() : 0; }

private:
    Ref<Sprite> sprite_;
};

}  // namespace engine
