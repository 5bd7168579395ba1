/*
 * Picks a loader for a file by its extension and turns the bytes of text, picture, atlas, template
 * and skeleton files into assets. The caller asks ForFile for the loader, fills an AssetSource and
 * runs the loader's load function, which returns the main asset first or throws with the file's
 * path in the message. The atlas and skeleton loaders call Resources::Load for the picture they
 * name, so one load can run inside another. Built-in and registered loaders share one table, which
 * is built on first use.
 */
#include "engine/assets/AssetLoaders.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <stdexcept>

#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SkeletonData.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/Texture2D.h"
#include "engine/json/JsonNode.h"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

// Being noreturn, it serves as a guard: code after a failed check may rely on the checked
// condition.
[[noreturn]] void Bad(const AssetSource& src, const std::string& what) {
    throw std::runtime_error(src.file.string() + ": " + what);
}

// An unlisted member is an error rather than ignored, so a misspelt "pivott" is reported instead
// of quietly leaving the default pivot.
void OnlyMembers(const AssetSource& src, const Json& obj, const std::string& where,
                 std::initializer_list<const char*> allowed) {
    for (auto& [key, _] : obj.items()) {
        if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; })) {
            Bad(src, "unknown member '" + key + "' in " + where);
        }
    }
}

// Integers pass as well as fractions, since is_number covers both; text such as "12" is refused.
float Number(const AssetSource& src, const Json& v, const std::string& where) {
    if (!v.is_number()) Bad(src, where + " must be a number");
    return v.get<float>();
}

std::vector<Ref<Asset>> LoadText(const AssetSource& src) { return {MakeRef<TextAsset>(src.bytes)}; }

// The texture goes first because the caller treats the first asset as the file's main one. The
// sprite covers the same texture object, so both come from one decode.
std::vector<Ref<Asset>> LoadPicture(const AssetSource& src) {
    auto tex = Texture2D::Decode(src.bytes, src.file.string());
    tex->SetName(src.name);
    auto sprite = Sprite::Whole(tex);
    sprite->SetSubAsset(true);
    return {tex, sprite};
}

// {"texture": "path of the picture (default: the atlas's own path)",
//  "sprites": [{"name": "coin", "rect": [x, y, w, h], "pivot": [0.5, 0.5]}]}
// Rectangles are in pixels from the picture's top-left corner.
std::vector<Ref<Asset>> LoadAtlas(const AssetSource& src) {
    Json doc = JsonNode::ParseTree(src.bytes, src.file.string());
    if (!doc.is_object()) Bad(src, "an atlas file holds one object");
    OnlyMembers(src, doc, "the atlas", {"texture", "sprites"});
    // The atlas "Imgs/coins.atlas.json" has the resource path "Imgs/coins", so by default it uses
    // "Imgs/coins.png". That lookup meets the atlas file again, finds it marked as loading and
    // moves on to the picture.
    std::string texPath = src.resourcePath;
    if (doc.contains("texture")) {
        if (!doc["texture"].is_string()) Bad(src, "'texture' must be a resource path");
        texPath = doc["texture"].get<std::string>();
    }
    auto tex = Resources::Load<Texture2D>(texPath);
    if (!tex) Bad(src, "the atlas picture '" + texPath + "' was not found");

    auto atlas = MakeRef<SpriteAtlas>();
    atlas->SetName(src.name);
    std::vector<Ref<Asset>> out{atlas};
    // Both branches give a temporary, a copy of the list or an empty one, and binding it to a
    // const reference keeps it alive to the end of the function. An atlas without the member is
    // valid and has no sprites.
    const Json& list = doc.contains("sprites") ? doc["sprites"] : Json::array();
    if (!list.is_array()) Bad(src, "'sprites' must be a list");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& e = list[i];
        std::string where = "sprite " + std::to_string(i);
        if (!e.is_object()) Bad(src, where + " must be an object");
        OnlyMembers(src, e, where, {"name", "rect", "pivot"});
        if (!e.contains("name") || !e["name"].is_string()) Bad(src, where + " needs a text 'name'");
        if (!e.contains("rect") || !e["rect"].is_array() || e["rect"].size() != 4) {
            Bad(src, where + " needs 'rect': [x, y, width, height]");
        }
        const Json& r = e["rect"];
        Rect rect{Number(src, r[0], where + " rect"), Number(src, r[1], where + " rect"), Number(src, r[2], where + " rect"),
                  Number(src, r[3], where + " rect")};
        // Edges may touch the border: in a 64 pixel wide picture x 48 with width 16 ends at 64 and
        // passes, while x 49 ends at 65 and is refused. A width or height of zero passes too.
        if (rect.x < 0 || rect.y < 0 || rect.width < 0 || rect.height < 0 || rect.x + rect.width > tex->Width() ||
            rect.y + rect.height > tex->Height()) {
            Bad(src, where + " lies outside the " + std::to_string(tex->Width()) + "x" + std::to_string(tex->Height()) +
                         " picture");
        }
        Vec2 pivot{0.5f, 0.5f};
        if (e.contains("pivot")) {
            const Json& p = e["pivot"];
            if (!p.is_array() || p.size() != 2) Bad(src, where + " 'pivot' must be [x, y]");
            pivot = {Number(src, p[0], where + " pivot"), Number(src, p[1], where + " pivot")};
        }
        auto sprite = MakeRef<Sprite>(tex, rect, pivot);
        sprite->SetName(e["name"].get<std::string>());
        sprite->SetSubAsset(true);
        // The sprite carries the atlas's path, so that ReferenceOf can write it as that path, '#'
        // and the sprite's name.
        sprite->SetResourcePath(src.resourcePath);
        // AddSprite reports a sprite it refuses without knowing the file; the message is thrown
        // again with the path in front.
        try {
            atlas->AddSprite(sprite);
        } catch (const std::invalid_argument& ex) {
            Bad(src, ex.what());
        }
        out.push_back(sprite);
    }
    return out;
}

// Checks just the outer shape. Members beside "node" are allowed here, unlike in atlas and
// skeleton files, and the whole document goes into the template unexamined.
std::vector<Ref<Asset>> LoadTemplate(const AssetSource& src) {
    Json doc = JsonNode::ParseTree(src.bytes, src.file.string());
    if (!doc.is_object() || !doc.contains("node") || !doc["node"].is_object()) {
        Bad(src, "a template file holds {\"node\": {...}}");
    }
    return {MakeRef<ObjectTemplate>(std::move(doc), src.file.string())};
}

// {"picture": "resource path of a sprite", "animations": [{"name": "idle", "duration": 1.5}]}
std::vector<Ref<Asset>> LoadSkeleton(const AssetSource& src) {
    Json doc = JsonNode::ParseTree(src.bytes, src.file.string());
    if (!doc.is_object()) Bad(src, "a skeleton file holds one object");
    OnlyMembers(src, doc, "the skeleton", {"picture", "animations"});
    auto data = MakeRef<SkeletonData>();
    data->SetName(src.name);
    if (doc.contains("picture")) {
        if (!doc["picture"].is_string()) Bad(src, "'picture' must be a resource path");
        std::string path = doc["picture"].get<std::string>();
        auto sprite = Resources::Load<Sprite>(path);
        if (!sprite) Bad(src, "the skeleton picture '" + path + "' was not found");
        data->SetPicture(sprite);
    }
    // As with an atlas, a missing list means an empty one.
    const Json& list = doc.contains("animations") ? doc["animations"] : Json::array();
    if (!list.is_array()) Bad(src, "'animations' must be a list");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& e = list[i];
        std::string where = "animation " + std::to_string(i);
        if (!e.is_object()) Bad(src, where + " must be an object");
        OnlyMembers(src, e, where, {"name", "duration"});
        if (!e.contains("name") || !e["name"].is_string()) Bad(src, where + " needs a text 'name'");
        // A missing duration counts as 0, which the check below accepts.
        float duration = e.contains("duration") ? Number(src, e["duration"], where + " duration") : 0.0f;
        if (duration < 0) Bad(src, where + " has a negative duration");
        try {
            data->AddAnimation({e["name"].get<std::string>(), duration});
        } catch (const std::invalid_argument& ex) {
            Bad(src, ex.what());
        }
    }
    return {data};
}

// Extensions of one loader share it through the shared_ptr. Replacing ".png" alone therefore
// leaves ".jpg" with the old loader, which lives until its last extension is gone.
struct Registry {
    std::map<std::string, std::shared_ptr<AssetLoader>> byExtension;

    Registry() {
        Add({"TextAsset", {".txt", ".json", ".bytes", ".csv", ".xml", ".md"}, LoadText});
        Add({"Texture2D", {".png", ".jpg", ".jpeg", ".bmp"}, LoadPicture});
        Add({"SpriteAtlas", {".atlas.json"}, LoadAtlas});
        Add({"ObjectTemplate", {".template.json"}, LoadTemplate});
        Add({"SkeletonData", {".skel.json"}, LoadSkeleton});
    }

    // Expects lower-case extensions with a dot, as Register prepares them; ForFile compares
    // against lower-case names, so any other spelling would not match.
    void Add(AssetLoader loader) {
        auto shared = std::make_shared<AssetLoader>(std::move(loader));
        for (auto& ext : shared->extensions) byExtension[ext] = shared;
    }
};

// A local static is built at the first call, so a static initialiser in another source file can
// register a loader whatever order the files are initialised in.
Registry& Reg() {
    static Registry r;
    return r;
}

// tolower is undefined for negative values other than EOF, hence the cast to unsigned char. The
// work is byte by byte, so the length stays the same, which ForFile relies on.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

// All extensions are checked before the table is touched, so a refused loader leaves it unchanged.
// A lone "." is refused as well.
void AssetLoaders::Register(AssetLoader loader) {
    if (!loader.load) throw std::invalid_argument("asset loader '" + loader.kind + "' has no load function");
    for (auto& ext : loader.extensions) {
        if (ext.size() < 2 || ext.front() != '.') {
            throw std::invalid_argument("asset loader '" + loader.kind + "': extension '" + ext + "' must start with a dot");
        }
        ext = Lower(ext);
    }
    Reg().Add(std::move(loader));
}

// Case does not matter, and an extension without a loader is passed over. Built-in loaders can be
// removed too, and nothing here puts them back.
void AssetLoaders::Unregister(const std::vector<std::string>& extensions) {
    for (auto& ext : extensions) Reg().byExtension.erase(Lower(ext));
}

// Matches without regard to case, but cuts the stem from the name as given: "Room.PNG" gives
// "Room". The table owns the returned loader, so the pointer holds until the loader's last
// extension is replaced or removed. Without a match the stem is left untouched.
const AssetLoader* AssetLoaders::ForFile(std::string_view fileName, std::string* stem) {
    std::string lower = Lower(fileName);
    const AssetLoader* best = nullptr;
    std::size_t bestLen = 0;
    for (auto& [ext, loader] : Reg().byExtension) {
        // A bare extension (".png" as the whole name) is a hidden file, not an asset.
        if (ext.size() > bestLen && lower.size() > ext.size() && lower.ends_with(ext)) {
            best = loader.get();
            bestLen = ext.size();
        }
    }
    // For "room.skel.json" the loop first takes ".json" and then the longer ".skel.json"; 14
    // characters less 10 leave "room".
    if (best && stem) *stem = std::string(fileName.substr(0, fileName.size() - bestLen));
    return best;
}

}  // namespace engine
