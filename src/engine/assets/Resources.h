#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/ResourceRequest.h"
#include "engine/core/Ref.h"

namespace engine {

// Assets found by path under the resource root, without extension: "Configs/tbchara" is
// <root>/Configs/tbchara.json. One file may hold several assets (a picture is a texture and a
// sprite), and several files may share a path with different kinds (ItemIcon.png and
// ItemIcon.atlas.json); a typed load picks the first file, by file name, that holds an asset of
// the asked type. Loaded assets are cached by file, so loading again gives the same object.
// Paths that leave the root throw ResourcePathError.
class Resources {
public:
    using Accept = std::function<bool(const Asset&)>;

    Resources() = delete;

    // The root, set by the program (its --resources, or the shipped folder); empty until then,
    // and every load throws std::logic_error while it is.
    static const std::filesystem::path& Root();
    // A relative root is made absolute against the current folder. Drops the cache as well.
    static void SetRoot(std::filesystem::path root);
    // A path for a "not found" message, with the folder that was searched:
    // "'Dialogues/Start' (searched /game/Resources/Dialogues)".
    static std::string Describe(std::string_view path);

    // The first asset at path that `accept` takes (any asset when empty); absent when there is
    // none. A file that cannot be read or decoded throws std::runtime_error naming it.
    static Ref<Asset> Load(std::string_view path, const Accept& accept = {});
    template <class T>
    static Ref<T> Load(std::string_view path) {
        return RefCast<T>(Load(path, &IsAssetOf<T>));
    }
    // A named asset of a file at path, sub-assets included (a sprite of an atlas); an empty
    // name takes any.
    static Ref<Asset> LoadNamed(std::string_view path, std::string_view name, const Accept& accept = {});

    // Decodes beforehand, side by side, the pictures (PNG files) these references name that are
    // not loaded yet, for the loads about to ask for them while a PicturesAhead::Hold lives.
    // Names nothing and throws nothing: a reference that finds no picture is passed over.
    static void DecodeAhead(const std::vector<std::string>& references);

    // Every asset under a folder and its subfolders ("" is the whole root), sub-assets
    // included, files in name order, each file's main asset before its sub-assets. A folder
    // that names nothing gives nothing; a broken file is logged and skipped.
    static std::vector<Ref<Asset>> LoadAll(std::string_view folder);
    template <class T>
    static std::vector<Ref<T>> LoadAll(std::string_view folder) {
        std::vector<Ref<T>> out;
        for (auto& a : LoadAll(folder)) {
            if (auto t = RefCast<T>(a)) out.push_back(t);
        }
        return out;
    }

    // Completes on a later frame of the current scene (see AsyncLoadQueue) with the asset or
    // absent; a broken file completes it with the error text. A bad path throws at once, and
    // so does a call with no scene running (std::logic_error).
    static Ref<ResourceRequest> LoadAsync(std::string_view path, const Accept& accept = {});
    template <class T>
    static Ref<ResourceRequest> LoadAsync(std::string_view path) {
        return LoadAsync(path, &IsAssetOf<T>);
    }

    // Drops every cached asset that nothing outside the cache holds (directly, or through an
    // asset that is held); returns how many assets were dropped.
    static int UnloadUnusedAssets();
    // Drops the whole cache (assets still held stay valid for their holders).
    static void UnloadAll();
    static std::size_t CachedAssetCount();

    // The reference text of an asset for stored fields: its path, or "path#name" for an asset
    // that a plain typed load of the path would not give. Empty for assets made in code.
    static std::string ReferenceOf(const Asset& asset, const Accept& sameType);
    // Resolves a reference text made by ReferenceOf.
    static Ref<Asset> LoadReference(std::string_view reference, const Accept& accept);
};

}  // namespace engine
