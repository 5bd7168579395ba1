#include "Probes.h"

#include "engine/core/TypeRegistry.h"

namespace probes {
std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}
}  // namespace probes

ENGINE_REGISTER_COMPONENT(probes::KindsProbe, 0);
ENGINE_REGISTER_COMPONENT(probes::EarlyProbe, -10);
