/*
 * Keeps the probes' shared journal and the list of live KindsProbe objects, and registers both
 * component types with their execution order.
 */
#include "Probes.h"

#include "engine/core/ExecutionOrder.h"
#include "engine/core/TypeRegistry.h"

namespace probes {
std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

namespace {
std::vector<KindsProbe*>& Live() {
    static std::vector<KindsProbe*> live;
    return live;
}
}  // namespace

KindsProbe::KindsProbe() { Live().push_back(this); }

KindsProbe::~KindsProbe() { std::erase(Live(), this); }

void KindsProbe::BreakReferenceRings() {
    // Held first, since clearing a peer may destroy a probe and erase it from Live() mid-loop.
    std::vector<engine::Ref<KindsProbe>> all;
    for (auto* p : Live()) all.emplace_back(p);
    for (auto& p : all) p.Get()->peer = nullptr;
}

}  // namespace probes

ENGINE_REGISTER_COMPONENT(probes::KindsProbe, engine::ExecutionOrder::Default);
ENGINE_REGISTER_COMPONENT(probes::EarlyProbe, -10);
