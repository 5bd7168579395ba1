#pragma once

#include <functional>
#include <string>
#include <type_traits>

#include "engine/assets/AssetKind.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

// Base of everything the resource system loads. Name() is the asset's own name (the file name
// without extension, or a sub-asset's name such as a sprite of an atlas); ResourcePath() is the
// path under the resource root without extension of the file it came from, empty for assets
// made in code.
class Asset : public Object {
public:
    virtual AssetKind Kind() const = 0;

    const std::string& ResourcePath() const { return resourcePath_; }
    void SetResourcePath(std::string path) { resourcePath_ = std::move(path); }
    // A sub-asset comes out of another asset's file (the sprite of a texture, the sprites of
    // an atlas).
    bool IsSubAsset() const { return subAsset_; }
    void SetSubAsset(bool sub) { subAsset_ = sub; }

    // Other assets this one holds, so that unloading keeps them while this one is in use.
    virtual void ForEachDependency(const std::function<void(const Asset&)>&) const {}

private:
    std::string resourcePath_;
    bool subAsset_ = false;
};

// Whether an asset is a T (for typed loads).
template <class T>
bool IsAssetOf(const Asset& a) {
    if constexpr (std::is_same_v<T, Asset>) {
        return true;
    } else {
        return dynamic_cast<const T*>(&a) != nullptr;
    }
}

}  // namespace engine
