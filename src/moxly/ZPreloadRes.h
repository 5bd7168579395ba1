#pragma once

#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace moxly {

// Fills the ZMgrRes caches at creation: every asset of the listed resource folders, then the
// listed single assets, each filed under its name by kind; the first asset of a name wins.
class ZPreloadRes : public engine::Component {
public:
    bool LoadOnAwake = true;
    // 可以是工程中任意位置的单个文件
    std::vector<engine::Ref<engine::Asset>> ResSingleList;

    void LoadAsset();

    void Fields(engine::FieldVisitor& v) override;

protected:
    void OnCreated() override;

private:
    void AddAssetToDict(const engine::Ref<engine::Asset>& resobj);

    // Folders under the resource root, filled by editor tooling and stored with the scene.
    std::vector<std::string> ResDirsRel;
    static constexpr const char* pathBase = "Assets/Resources/";
};

}  // namespace moxly
