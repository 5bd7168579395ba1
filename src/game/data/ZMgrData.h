#pragma once

#include <string>

#include "engine/core/CheckedOptional.h"
#include "engine/core/Ref.h"
#include "engine/task/Task.h"
#include "game/data/ZDataPersist.h"
#include "game/data/ZDataSettings.h"
#include "game/data/ZDataTemp.h"
#include "game/data/gen/Tables.h"
#include "game/data/gen/TbLocale.h"
#include "moxly/ZSingleton.h"

namespace game {

// The game's data: the save record, the settings, the per-visit record, the configuration
// tables and the language table, and the start-up chain that ends in ZEStruct::FirstEnter.
// The only code that reads or writes the save and settings files.
class ZMgrData : public moxly::ZSingleton<ZMgrData> {
public:
    // All configuration tables; unset until the start-up chain has loaded them.
    engine::CheckedOptional<cfg::Tables> Config{"ZMgrData::Config"};
    // The current save record; unset until a new game or a load assigns one.
    engine::CheckedOptional<ZDataPersist> Persist{"ZMgrData::Persist"};
    // The per-visit record; made at creation, replaced for every visitor.
    ZDataTemp Temp;
    // The settings, loaded at creation.
    static inline ZDataSettings Settings;

    // The text of the key in the current language; std::out_of_range for an absent key,
    // engine::NullReferenceError before the language table is loaded.
    const std::string& LocaleText(const std::string& key) const;
    // Builds the language table of Settings.Locale from "Configs/tblocale" + its code.
    void LoadLocale();

    // <data folder>/savedata<index>.sav (a negative index with its minus sign).
    static std::string PathPersist(int index);
    // <data folder>/settings.sav
    static std::string PathSettings();

    // Writes Persist (its Version set to "1.0") to the slot file in one piece. Throws
    // engine::IoError when the file cannot be written, NullReferenceError without a Persist.
    void PersistSave(int index);
    // The slot's record, or a fresh one when there is no file. A file that cannot be read or
    // holds no record is reported in the message box ("error:" + why) and the log, and gives a
    // fresh record too; hasFile tells whether the file exists either way.
    ZDataPersist PersistLoad(int index, bool& hasFile);
    // Settings from the settings file; without one (or when it cannot be read, which is
    // logged) the defaults with the system's language.
    static void SettingsLoad();
    // Writes Settings (its Version set to "1.0") in one piece; engine::IoError on failure.
    void SettingsSave();

protected:
    void AwakeForGame() override;

private:
    static constexpr const char* Version = "1.0";

    static engine::Task<void> RunStartup(engine::Ref<ZMgrData> self);
    void FinishStartup();
    void LoadConfig();
    void PersistCompatible(const ZDataPersist& record) const;
    static void SettingsCompatible();

    engine::CheckedOptional<cfg::TbLocale> ConfigLocale{"ZMgrData::ConfigLocale"};
};

}  // namespace game
