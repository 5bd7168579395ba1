/*
 * Finds sprites by a linear search in the order they were added; AddSprite refuses nulls, which
 * lets the search and the dependency walk dereference entries unchecked.
 */
#include "engine/assets/SpriteAtlas.h"

#include <stdexcept>

namespace engine {

Ref<Sprite> SpriteAtlas::GetSprite(std::string_view name) const {
    for (auto& s : sprites_) {
        if (s.Get()->Name() == name) return s;
    }
    return {};
}

void SpriteAtlas::AddSprite(Ref<Sprite> sprite) {
    // Must come first, since the duplicate check below reads the sprite's name.
    if (!sprite.Get()) throw NullReferenceError("null sprite added to atlas '" + Name() + "'");
    if (GetSprite(sprite->Name()).Get()) {
        throw std::invalid_argument("atlas '" + Name() + "' already has a sprite named '" + sprite->Name() + "'");
    }
    sprites_.push_back(std::move(sprite));
}

void SpriteAtlas::ForEachDependency(const std::function<void(const Asset&)>& fn) const {
    for (auto& s : sprites_) fn(*s.Get());
}

}  // namespace engine
