/*
 * Finds files under one root folder by their path without extension, runs their loaders and caches
 * the resulting assets by file. Single loads, folder loads and deferred loads all reach LoadFile,
 * which fills the cache and marks files in progress, because loaders may call back into Load. A
 * root must be set before anything is looked up, and setting another empties the cache. The state
 * is shared by the whole process and has no lock, so calls must not overlap on several threads.
 */
#include "engine/assets/Resources.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "engine/assets/AssetLoaders.h"
#include "engine/assets/AsyncLoadQueue.h"
#include "engine/assets/PicturesAhead.h"
#include "engine/assets/ResourcePath.h"
#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

struct State {
    fs::path root;  // empty until the program sets it
    // By file, relative to the root: the file's main asset first, then its sub-assets.
    std::map<std::string, std::vector<Ref<Asset>>> cache;
    // Files being loaded right now: an atlas loads its picture, which may share its path.
    std::set<std::string> loading;
};

State& S() {
    static State s;
    return s;
}

// For "Imgs/room.skel.json" the key is that whole path, fileName is "room.skel.json", resourcePath
// "Imgs/room" and stem "room". The loader belongs to the loader table.
struct Candidate {
    std::string key;   // relative file path
    std::string fileName;
    std::string resourcePath;
    std::string stem;
    const AssetLoader* loader;
};

// An empty dir must not give "/name": joining that to the root would replace the root, as an
// absolute path does.
std::string Join(const std::string& dir, const std::string& name) { return dir.empty() ? name : dir + "/" + name; }

// The root, or a clear error while the program has not set one (a relative path would
// silently resolve against whatever folder the process runs in).
const fs::path& RootOrThrow() {
    if (S().root.empty()) throw std::logic_error("no resource root is set");
    return S().root;
}

fs::path FolderOf(const std::string& relDir) { return relDir.empty() ? RootOrThrow() : RootOrThrow() / relDir; }

// Lists one folder without its subfolders, leaving out files no loader knows. A missing folder
// gives an empty list, and an error midway ends the list with what was found so far.
std::vector<Candidate> FilesIn(const std::string& relDir) {
    std::vector<Candidate> out;
    fs::path dir = FolderOf(relDir);
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::string fileName = it->path().filename().string();
        std::string stem;
        const AssetLoader* loader = AssetLoaders::ForFile(fileName, &stem);
        if (!loader) continue;
        out.push_back({Join(relDir, fileName), fileName, Join(relDir, stem), stem, loader});
    }
    // Directory order is unspecified. Sorting fixes which file answers first when several share a
    // stem: "room.atlas.json" comes before "room.png".
    std::sort(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) { return a.fileName < b.fileName; });
    return out;
}

// The files whose path without extension is `path` (already confined, not empty).
std::vector<Candidate> FilesAt(const std::string& path) {
    auto slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash);
    std::string stem = slash == std::string::npos ? path : path.substr(slash + 1);
    auto all = FilesIn(dir);
    std::vector<Candidate> out;
    for (auto& c : all) {
        // The stem must match in case, though the extension need not.
        if (c.stem == stem) out.push_back(std::move(c));
    }
    return out;
}

// Returns the file's assets from the cache or loads them; null means the file is already being
// loaded further up the call stack. A failure throws and caches nothing, so the next request tries
// again. The pointer stays good while other files are added, since map entries do not move, but
// not after the entry is erased or the cache cleared.
const std::vector<Ref<Asset>>* LoadFile(const Candidate& c) {
    State& s = S();
    if (auto it = s.cache.find(c.key); it != s.cache.end()) return &it->second;
    if (s.loading.count(c.key)) return nullptr;

    AssetSource src;
    src.resourcePath = c.resourcePath;
    src.name = c.stem;
    src.file = s.root / c.key;
    std::ifstream in(src.file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open resource file " + src.file.string());
    std::ostringstream buf;
    // An empty file sets the fail bit of buf, which is not looked at, so it reaches the loader as
    // empty bytes.
    buf << in.rdbuf();
    if (in.bad()) throw std::runtime_error("cannot read resource file " + src.file.string());
    src.bytes = std::move(buf).str();

    s.loading.insert(c.key);
    std::vector<Ref<Asset>> assets;
    try {
        assets = c.loader->load(src);
    } catch (...) {
        // Without this a file that failed once would count as loading from then on and be skipped
        // by later requests.
        s.loading.erase(c.key);
        throw;
    }
    s.loading.erase(c.key);
    // Callers dereference cached assets without a check, so empty handles must go. This comes
    // before the loop because the first asset left counts as the main one.
    assets.erase(std::remove_if(assets.begin(), assets.end(), [](const Ref<Asset>& a) { return !a.Get(); }), assets.end());
    for (std::size_t i = 0; i < assets.size(); ++i) {
        Asset& a = *assets[i].Get();
        if (a.Name().empty()) a.SetName(src.name);
        if (a.ResourcePath().empty()) a.SetResourcePath(src.resourcePath);
        // Position decides, whatever flag the loader set.
        a.SetSubAsset(i > 0);
    }
    return &s.cache.emplace(c.key, std::move(assets)).first->second;
}

// Appends the assets of a whole folder tree, depth first and in name order. A file that fails is
// logged and skipped, so one broken file does not stop the rest.
void CollectAll(const std::string& relDir, std::vector<Ref<Asset>>& out) {
    fs::path dir = FolderOf(relDir);
    std::error_code ec;
    std::vector<std::pair<std::string, bool>> entries;  // name, is folder
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (it->is_directory(ec)) entries.emplace_back(name, true);
        else if (it->is_regular_file(ec)) entries.emplace_back(name, false);
    }
    // Files and folders are sorted together by name, so the result's order does not depend on the
    // file system.
    std::sort(entries.begin(), entries.end());
    for (auto& [name, isDir] : entries) {
        if (isDir) {
            CollectAll(Join(relDir, name), out);
            continue;
        }
        std::string stem;
        const AssetLoader* loader = AssetLoaders::ForFile(name, &stem);
        if (!loader) continue;
        Candidate c{Join(relDir, name), name, Join(relDir, stem), stem, loader};
        try {
            // A null result is a file whose own loader led here; it is left out.
            if (auto* assets = LoadFile(c)) out.insert(out.end(), assets->begin(), assets->end());
        } catch (const std::exception& e) {
            Log::Error(std::string("skipped resource file: ") + e.what());
        }
    }
}

// The PNG files under a folder that are not loaded yet, walked as CollectAll walks it.
void PicturesToLoad(const std::string& relDir, std::vector<fs::path>& out) {
    std::error_code ec;
    for (auto it = fs::directory_iterator(FolderOf(relDir), ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (it->is_directory(ec)) {
            PicturesToLoad(Join(relDir, name), out);
        } else if (name.size() > 4 && name.ends_with(".png") && it->is_regular_file(ec)) {
            std::string key = Join(relDir, name);
            // The path is built as LoadFile builds src.file, because PicturesAhead looks pictures
            // up by that text. A file ending in ".PNG" is not gathered here and is simply decoded
            // when it is loaded.
            if (!S().cache.count(key) && !S().loading.count(key)) out.push_back(S().root / key);
        }
    }
}

}  // namespace

const fs::path& Resources::Root() { return S().root; }

void Resources::SetRoot(fs::path root) {
    // Kept absolute: a relative root means the folder it was given from, whatever the process
    // does with its working folder later.
    S().root = root.empty() ? fs::path() : fs::absolute(root).lexically_normal();
    // Keys are relative to the root, so old entries would otherwise answer for files of the new
    // root.
    S().cache.clear();
}

// Builds text for messages and so avoids throwing over the path itself: a refused path is quoted
// as given, and a missing root is reported before FolderOf could throw for it.
std::string Resources::Describe(std::string_view path) {
    std::string rel;
    try {
        rel = ResourcePath::Confine(path);
    } catch (const std::exception&) {
        return "'" + std::string(path) + "'";
    }
    if (S().root.empty()) return "'" + rel + "' (no resource root is set)";
    auto slash = rel.rfind('/');
    fs::path folder = FolderOf(slash == std::string::npos ? std::string() : rel.substr(0, slash));
    std::error_code ec;
    if (!fs::is_directory(S().root, ec)) return "'" + rel + "' (the resource root " + S().root.string() + " is no folder)";
    return "'" + rel + "' (searched " + folder.string() + ")";
}

// Has effect only while the caller keeps a PicturesAhead::Hold, as Decode does nothing without
// one. Refused paths and missing files are passed over here, leaving the real load to report them.
void Resources::DecodeAhead(const std::vector<std::string>& references) {
    State& s = S();
    if (s.root.empty()) return;
    std::set<std::string> seen;
    std::vector<fs::path> files;
    for (const auto& r : references) {
        std::string_view path = std::string_view(r).substr(0, r.find('#'));
        std::string rel;
        try {
            rel = ResourcePath::Confine(path);
        } catch (const std::exception&) {
            continue;
        }
        // "Imgs/coins#gold" and "Imgs/coins#silver" both come down to "Imgs/coins", which is
        // looked up once.
        if (rel.empty() || !seen.insert(rel).second) continue;
        // The key LoadFile caches the picture under.
        std::string key = rel + ".png";
        if (s.cache.count(key) || s.loading.count(key)) continue;
        fs::path file = s.root / key;
        std::error_code ec;
        if (fs::is_regular_file(file, ec)) files.push_back(std::move(file));
    }
    PicturesAhead::Decode(files);
}

// An empty name matches any asset.
Ref<Asset> Resources::Load(std::string_view path, const Accept& accept) {
    return LoadNamed(path, {}, accept);
}

// Gives the first asset, by file name and then by position in the file, that passes both the name
// and the filter. Files tried on the way are loaded and cached even if none of their assets fits,
// and a broken one throws instead of letting the search go on. The root itself gives an empty
// handle.
Ref<Asset> Resources::LoadNamed(std::string_view path, std::string_view name, const Accept& accept) {
    std::string rel = ResourcePath::Confine(path);
    if (rel.empty()) return {};
    for (auto& c : FilesAt(rel)) {
        const auto* assets = LoadFile(c);
        if (!assets) continue;
        for (auto& a : *assets) {
            if ((name.empty() || a.Get()->Name() == name) && (!accept || accept(*a.Get()))) return a;
        }
    }
    return {};
}

std::vector<Ref<Asset>> Resources::LoadAll(std::string_view folder) {
    std::string rel = ResourcePath::Confine(folder);
    std::vector<Ref<Asset>> out;
    std::error_code ec;
    fs::path dir = FolderOf(rel);
    // A folder wins over files with the same path: if "Imgs/room" is a folder, "Imgs/room.png" is
    // not included.
    if (fs::is_directory(dir, ec)) {
        // Must outlive CollectAll, which uses the decoded pictures; when the outermost hold ends,
        // those not taken are dropped.
        PicturesAhead::Hold ahead;
        std::vector<fs::path> pictures;
        PicturesToLoad(rel, pictures);
        PicturesAhead::Decode(pictures);
        CollectAll(rel, out);
    } else if (!rel.empty()) {
        // A path naming files rather than a folder gives their assets.
        for (auto& c : FilesAt(rel)) {
            try {
                if (auto* assets = LoadFile(c)) out.insert(out.end(), assets->begin(), assets->end());
            } catch (const std::exception& e) {
                Log::Error(std::string("skipped resource file: ") + e.what());
            }
        }
    }
    return out;
}

// The path is checked at once, so a refused one throws here and not through the request.
Ref<ResourceRequest> Resources::LoadAsync(std::string_view path, const Accept& accept) {
    std::string rel = ResourcePath::Confine(path);
    auto request = MakeRef<ResourceRequest>();
    request->SetName(rel);
    // The job holds its own handle and copies, so the request survives until it runs even if the
    // caller drops it. An asset that is not found completes the request with an empty handle; an
    // exception becomes its error text.
    AsyncLoadQueue::Post([request, rel, accept] {
        try {
            request->Complete(Load(rel, accept));
        } catch (const std::exception& e) {
            request->Fail(e.what());
        }
    });
    return request;
}

// Drops cached files whose assets are held by nothing but the cache and one another. An asset with
// more handles than can be explained that way is in use, and so is everything it depends on. This
// needs ForEachDependency to report a dependency once for each handle held on it; reporting too
// many would make a used asset look unused.
int Resources::UnloadUnusedAssets() {
    State& s = S();
    // What the cache itself accounts for: one handle per cached asset plus one per asset that
    // holds it.
    std::unordered_map<const Asset*, int> internal;
    for (auto& [_, assets] : s.cache) {
        for (auto& a : assets) ++internal[a.Get()];
    }
    for (auto& [_, assets] : s.cache) {
        for (auto& a : assets) {
            a.Get()->ForEachDependency([&](const Asset& d) {
                // Dependencies that are not in the cache are not counted, as they cannot be
                // dropped here.
                if (auto it = internal.find(&d); it != internal.end()) ++it->second;
            });
        }
    }
    std::unordered_set<const Asset*> used;
    std::vector<const Asset*> work;
    for (auto& [a, count] : internal) {
        // Say a cached sprite depends on a cached texture and the program holds the sprite. The
        // sprite has 2 handles against 1 explained and starts the walk; the texture has 2 against
        // 2 and is kept only because the walk reaches it.
        if (a->RefCount() > count) work.push_back(a);
    }
    while (!work.empty()) {
        const Asset* a = work.back();
        work.pop_back();
        // Visiting an asset once is enough, and this also ends the walk on circular dependencies.
        if (!used.insert(a).second) continue;
        a->ForEachDependency([&](const Asset& d) { work.push_back(&d); });
    }
    int dropped = 0;
    for (auto it = s.cache.begin(); it != s.cache.end();) {
        // A file is kept or dropped whole: one sub-asset in use keeps the main asset and its
        // siblings cached, so a later load finds the same objects.
        bool keep = std::any_of(it->second.begin(), it->second.end(), [&](const Ref<Asset>& a) { return used.count(a.Get()); });
        if (keep) {
            ++it;
        } else {
            dropped += static_cast<int>(it->second.size());
            it = s.cache.erase(it);
        }
    }
    return dropped;
}

// Releases just the cache's handles. Assets held elsewhere live on, but loading their files again
// makes new objects.
void Resources::UnloadAll() { S().cache.clear(); }

// Counts sub-assets too, so one loaded picture file adds 2, its texture and its sprite.
std::size_t Resources::CachedAssetCount() {
    std::size_t n = 0;
    for (auto& [_, assets] : S().cache) n += assets.size();
    return n;
}

// Writes the text LoadReference reads back. A sub-asset gets the plain path if loading that path
// with the same filter finds this very object, as a picture's only sprite does; otherwise its name
// is added after '#'. The check may load files and can throw as Load does. An asset without a path
// gives empty text.
std::string Resources::ReferenceOf(const Asset& asset, const Accept& sameType) {
    if (asset.ResourcePath().empty()) return {};
    if (!asset.IsSubAsset()) return asset.ResourcePath();
    auto plain = Load(asset.ResourcePath(), sameType);
    if (plain.Get() == &asset) return asset.ResourcePath();
    return asset.ResourcePath() + "#" + asset.Name();
}

// Splits at the first '#': "Imgs/coins#gold" asks for the asset named "gold" at "Imgs/coins". With
// nothing after the '#' the name is empty, and the result is that of a plain load.
Ref<Asset> Resources::LoadReference(std::string_view reference, const Accept& accept) {
    auto hash = reference.find('#');
    if (hash == std::string_view::npos) return Load(reference, accept);
    return LoadNamed(reference.substr(0, hash), reference.substr(hash + 1), accept);
}

}  // namespace engine
