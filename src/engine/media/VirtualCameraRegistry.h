#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneService.h"

namespace engine {

class VirtualCamera;

// The live virtual cameras of a scene, so that choosing one does not walk the whole scene.
class VirtualCameraRegistry : public SceneService {
public:
    void Add(VirtualCamera& camera);
    void Remove(VirtualCamera& camera);
    std::uint64_t NextStamp() { return ++stamp_; }

    // Highest priority, then the latest activation; absent when no camera is live.
    Ref<VirtualCamera> Best() const;
    const std::vector<Ref<VirtualCamera>>& Live() const { return live_; }

private:
    std::vector<Ref<VirtualCamera>> live_;
    std::uint64_t stamp_ = 0;
};

}  // namespace engine
