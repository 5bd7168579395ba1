/*
 * Keeps animation names unique by searching the list before each append, so a lookup has at most
 * one match.
 */
#include "engine/assets/SkeletonData.h"

#include <stdexcept>

namespace engine {

const SkeletonData::Animation* SkeletonData::FindAnimation(std::string_view name) const {
    for (auto& a : animations_) {
        if (a.name == name) return &a;
    }
    return nullptr;
}

void SkeletonData::AddAnimation(Animation animation) {
    if (FindAnimation(animation.name)) {
        throw std::invalid_argument("skeleton '" + Name() + "' already has an animation named '" + animation.name + "'");
    }
    // Growing the vector may move its elements, so a pointer from FindAnimation must not be kept
    // across this call.
    animations_.push_back(std::move(animation));
}

void SkeletonData::ForEachDependency(const std::function<void(const Asset&)>& fn) const {
    if (picture_.Get()) fn(*picture_.Get());
}

}  // namespace engine
