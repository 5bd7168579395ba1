/*
 * Turns the folder and asset lists of a scene component into name-keyed entries in the ZMgrRes
 * caches. With LoadOnAwake set this happens at creation; otherwise a caller has to run LoadAsset.
 * The ZMgrRes instance must exist by the time the first asset is filed.
 */
#include "moxly/ZPreloadRes.h"

#include "engine/assets/ResourcePathError.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/ExecutionOrder.h"
#include "engine/core/TypeRegistry.h"
#include "engine/serial/FieldVisitor.h"
#include "moxly/managers/ZMgrRes.h"

ENGINE_REGISTER_COMPONENT(moxly::ZPreloadRes, engine::ExecutionOrder::Default);

namespace moxly {

void ZPreloadRes::Fields(engine::FieldVisitor& v) {
    v.Field("LoadOnAwake", LoadOnAwake);
    v.Field("ResSingleList", ResSingleList);
    v.Field("ResDirsRel", ResDirsRel);
}

void ZPreloadRes::OnCreated() {
    if (LoadOnAwake) LoadAsset();
}

// Running it again adds only names not yet held, since emplace leaves existing entries alone.
void ZPreloadRes::LoadAsset() {
    for (std::size_t i = 0; i < ResDirsRel.size(); ++i) {
        std::vector<engine::Ref<engine::Asset>> assets;
        try {
            assets = engine::Resources::LoadAll(ResDirsRel[i]);
        } catch (const engine::ResourcePathError& e) {
            // Scene data is outside input: a bad folder is reported and the others still load.
            engine::Log::Error(e.what());
            continue;
        }
        for (auto& a : assets) AddAssetToDict(a);
    }
    // Singles come after the folders, so on a name clash within one kind the folder's asset is
    // kept.
    for (std::size_t i = 0; i < ResSingleList.size(); ++i) AddAssetToDict(ResSingleList[i]);
}

// Empty list slots are skipped before the manager is looked up. Each kind has its own cache, so a
// clip and a texture may share a name; an asset of another kind is ignored silently.
void ZPreloadRes::AddAssetToDict(const engine::Ref<engine::Asset>& resobj) {
    if (!resobj) return;
    ZMgrRes& res = ZMgrRes::Instance();
    const std::string& name = resobj->Name();
    if (auto tpl = engine::RefCast<engine::ObjectTemplate>(resobj)) {
        res.Prefabs.emplace(name, tpl);
    } else if (auto clip = engine::RefCast<engine::AudioClip>(resobj)) {
        res.Audios.emplace(name, clip);
    } else if (auto atlas = engine::RefCast<engine::SpriteAtlas>(resobj)) {
        res.SpriteAtlases.emplace(name, atlas);
    } else if (resobj->Kind() == engine::AssetKind::Texture) {
        // Only plain textures: render textures and other texture kinds report their own kind.
        if (auto tex = engine::RefCast<engine::Texture2D>(resobj)) res.Textures.emplace(name, tex);
    }
}

}  // namespace moxly
