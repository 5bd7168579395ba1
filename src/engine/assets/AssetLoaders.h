#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetSource.h"
#include "engine/core/Ref.h"

namespace engine {

// How one kind of file becomes assets. `load` returns the file's main asset first, then its
// sub-assets (a picture also yields its sprite, an atlas its sprites); names and resource paths
// are filled in by the caller when left empty. It throws to report a broken file.
struct AssetLoader {
    std::string kind;                     // for messages: "Texture2D", "AudioClip"
    std::vector<std::string> extensions;  // with the dot, lower case: ".png", ".skel.json"
    std::function<std::vector<Ref<Asset>>(const AssetSource&)> load;
};

// The loaders by file extension. Text, pictures, atlases, templates and skeleton data are built
// in; other layers add theirs (audio clips) from a static initialiser of their own source file.
// The longest matching extension decides, so "x.skel.json" is skeleton data and "x.json" text.
class AssetLoaders {
public:
    AssetLoaders() = delete;

    // Replaces any loader registered before for the same extension.
    static void Register(AssetLoader loader);
    // Removes the loaders of these extensions (tests).
    static void Unregister(const std::vector<std::string>& extensions);
    // The loader of a file name and the name without that extension; nullptr when no loader
    // knows the file.
    static const AssetLoader* ForFile(std::string_view fileName, std::string* stem = nullptr);
};

}  // namespace engine
