/*
 * Reads one row of limits, with ObstaclePrice as a list of integer lists. A missing key here makes
 * the whole Tables build throw, so ZMgrData reports the error and never dispatches FirstEnter.
 */
#include "game/data/gen/SysSetting.h"

namespace cfg {

SysSetting::SysSetting(const engine::JsonNode& node) { Load(node); }

std::unique_ptr<SysSetting> SysSetting::DeserializeSysSetting(const engine::JsonNode& node) {
    return std::make_unique<SysSetting>(node);
}

void SysSetting::Describe(engine::RecordFields<SysSetting>& f) {
    f.Field("ID", &SysSetting::ID)
        .Field("MoodMax", &SysSetting::MoodMax)
        .Field("CleanessMax", &SysSetting::CleanessMax)
        .Field("SatietyMax", &SysSetting::SatietyMax)
        .Field("GuestMax", &SysSetting::GuestMax)
        .Field("StagePrice", &SysSetting::StagePrice)
        .Field("ObstaclePrice", &SysSetting::ObstaclePrice);
}

}  // namespace cfg
