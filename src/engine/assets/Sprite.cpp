/*
 * Ties a pixel rectangle to its texture and reports that texture as a dependency when there is
 * one.
 */
#include "engine/assets/Sprite.h"

namespace engine {

Sprite::Sprite(Ref<Texture2D> texture, Rect rect, Vec2 pivot) : texture_(std::move(texture)), rect_(rect), pivot_(pivot) {}

Ref<Sprite> Sprite::Whole(const Ref<Texture2D>& texture) {
    // A 64x32 texture gives the rectangle (0, 0, 64, 32), its pivot at the centre.
    auto s = MakeRef<Sprite>(texture, Rect{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())});
    s->SetName(texture->Name());
    return s;
}

void Sprite::ForEachDependency(const std::function<void(const Asset&)>& fn) const {
    if (texture_.Get()) fn(*texture_.Get());
}

}  // namespace engine
