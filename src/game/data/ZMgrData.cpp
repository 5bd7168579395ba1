#include "game/data/ZMgrData.h"

#include <map>
#include <stdexcept>
#include <utility>

#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/ExecutionOrder.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/json/JsonNode.h"
#include "engine/storage/Files.h"
#include "engine/storage/IoError.h"
#include "engine/task/Spawn.h"
#include "engine/task/Wait.h"
#include "game/data/ZEStruct.h"
#include "moxly/managers/ZMgrEvent.h"
#include "moxly/managers/ZMgrUI.h"

ENGINE_REGISTER_COMPONENT(game::ZMgrData, engine::ExecutionOrder::Managers);

namespace game {

namespace {

// The text resource "Configs/<file>"; engine::IoError when there is none.
std::string ConfigText(const std::string& path) {
    auto asset = engine::Resources::Load<engine::TextAsset>(path);
    if (!asset) throw engine::IoError(path, "no such text resource");
    return asset->Text();
}

// Runs `build`, naming the file in what the table raises (its message names table, row and
// member but not the file).
template <class Build>
void BuildNaming(const std::string& path, Build&& build) {
    try {
        build();
    } catch (const cfg::SerializationError& e) {
        throw cfg::SerializationError(path + ": " + e.what());
    } catch (const std::invalid_argument& e) {
        throw std::invalid_argument(path + ": " + e.what());
    }
}

}  // namespace

void ZMgrData::AwakeForGame() {
    GetNode().MarkKeepOnLoad();
    Temp = ZDataTemp{};
    engine::Log::Info("存档位置为" + engine::Files::DataFolder());
    SettingsLoad();
    engine::Spawn(engine::Ref<ZMgrData>(this), RunStartup(engine::Ref<ZMgrData>(this)));
}

engine::Task<void> ZMgrData::RunStartup(engine::Ref<ZMgrData> self) {
    co_await engine::NextFrame();
    // One more update step, by which every component of the scene has been created and started.
    co_await engine::NextFrame();
    if (!self) co_return;
    self->FinishStartup();
}

void ZMgrData::FinishStartup() {
    try {
        LoadConfig();
    } catch (const std::exception& e) {
        // The game cannot start; say why where a player or a content writer will see it.
        const std::string text = std::string("error:") + e.what();
        engine::Log::Error(text);
        if (moxly::ZMgrUI::Ins) moxly::ZMgrUI::Ins->MsgShow(text);
        return;
    }
    moxly::ZMgrEvent::Instance().Dispatch(ZEStruct::FirstEnter{});
}

void ZMgrData::LoadConfig() {
    // Every text is gathered first, so a missing file fails before any table is parsed.
    std::map<std::string, std::string, std::less<>> texts;
    for (std::string_view file : cfg::Tables::FileNames) {
        const std::string name(file);
        texts[name] = ConfigText("Configs/" + name);
    }
    std::string current;
    auto loader = [&](const std::string& file) {
        current = "Configs/" + file;
        return engine::JsonNode::Parse(texts.at(file), current);
    };
    // `current` is read when the error is named: the file whose table failed.
    BuildNaming(current, [&] { Config.Emplace(loader); });
    LoadLocale();
    engine::Log::Info("配置表读取完毕");
}

void ZMgrData::LoadLocale() {
    const std::string path = "Configs/tblocale" + ZEnumLocaleCode(Settings.Locale);
    const engine::JsonNode root = engine::JsonNode::Parse(ConfigText(path), path);
    BuildNaming(path, [&] { ConfigLocale.Emplace(root); });
}

const std::string& ZMgrData::LocaleText(const std::string& key) const { return ConfigLocale->Get(key).Translated; }

std::string ZMgrData::PathPersist(int index) {
    return engine::Files::DataFolder() + "/savedata" + std::to_string(index) + ".sav";
}

std::string ZMgrData::PathSettings() { return engine::Files::DataFolder() + "/settings.sav"; }

void ZMgrData::PersistSave(int index) {
    Persist->Version = Version;
    engine::Files::WriteAllText(PathPersist(index), Persist->ToJson());
}

ZDataPersist ZMgrData::PersistLoad(int index, bool& hasFile) {
    ZDataPersist fresh;
    fresh.Version = Version;
    const std::string path = PathPersist(index);
    hasFile = engine::Files::Exists(path);
    try {
        ZDataPersist record =
            hasFile ? ZDataPersist::FromJson(engine::JsonNode::Parse(engine::Files::ReadAllText(path), path), path) : fresh;
        PersistCompatible(record);
        return record;
    } catch (const std::exception& e) {
        if (moxly::ZMgrUI::Ins) moxly::ZMgrUI::Ins->MsgShow(std::string("error:") + e.what());
        engine::Log::Exception(e, "ZMgrData::PersistLoad");
        return fresh;
    }
}

void ZMgrData::SettingsLoad() {
    Settings = ZDataSettings{};
    Settings.SetDefaultLocale();
    Settings.Version = Version;
    const std::string path = PathSettings();
    if (!engine::Files::Exists(path)) return;
    try {
        Settings = ZDataSettings::FromJson(engine::JsonNode::Parse(engine::Files::ReadAllText(path), path), path);
        SettingsCompatible();
    } catch (const std::exception& e) {
        // No window is registered yet; the next SettingsSave of this start replaces the file.
        engine::Log::Exception(e, "ZMgrData::SettingsLoad");
    }
}

void ZMgrData::SettingsSave() {
    Settings.Version = Version;
    engine::Files::WriteAllText(PathSettings(), Settings.ToJson());
}

void ZMgrData::PersistCompatible(const ZDataPersist& record) const {
    if (record.Version != Version) engine::Log::Error("Not Compatible Save");
}

void ZMgrData::SettingsCompatible() {
    if (Settings.Version != Version) engine::Log::Error("Not Compatible Settings");
}

}  // namespace game
