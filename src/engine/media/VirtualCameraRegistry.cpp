/*
 * Holds the activated cameras without duplicates and scans them for the one to use.
 */
#include "engine/media/VirtualCameraRegistry.h"

#include <algorithm>

#include "engine/media/VirtualCamera.h"

namespace engine {

void VirtualCameraRegistry::Add(VirtualCamera& camera) {
    if (std::find(live_.begin(), live_.end(), &camera) == live_.end()) live_.emplace_back(&camera);
}

void VirtualCameraRegistry::Remove(VirtualCamera& camera) {
    live_.erase(std::remove(live_.begin(), live_.end(), &camera), live_.end());
}

Ref<VirtualCamera> VirtualCameraRegistry::Best() const {
    Ref<VirtualCamera> best;
    for (const auto& c : live_) {
        // A listed entry can still be empty or not live, so both are checked here.
        if (!c || !c->IsLive()) continue;
        // Priorities 10, 10, 5 with stamps 1, 3, 4 choose the second.
        if (!best || c->Priority > best->Priority ||
            (c->Priority == best->Priority && c->ActivationStamp() > best->ActivationStamp())) {
            best = c;
        }
    }
    return best;
}

}  // namespace engine
