#pragma once

#include "game/ui/ZUIWinEnding.h"
#include "game/ui/ZUIWinMap.h"
#include "game/ui/ZUIWinSave.h"
#include "game/ui/ZUIWinSettings.h"
#include "game/ui/ZUIWinSettingsSound.h"
#include "game/ui/ZUIWinTitle.h"
#include "game/support/GameFixture.h"

namespace game_test {

// The menu windows from their shipped templates with stand-ins for the other screens, a map
// root with the shop map, on the shipped resources. The title is the first window; tests begin
// once it stands.
class MenuFixture : public GameFixture {
protected:
    MenuFixture();

    // Plays the title's intro clip to its end at once (its sounds are taken).
    void EndIntro();

    engine::Ref<game::ZUIWinTitle> title;
    engine::Ref<game::ZUIWinSave> save;
    engine::Ref<game::ZUIWinSettings> settings;
    engine::Ref<game::ZUIWinSettingsSound> sound;
    engine::Ref<game::ZUIWinEnding> ending;
    engine::Ref<game::ZUIWinMap> map;

    engine::Ref<standin::ZUIWinPhone> phone;
    engine::Ref<standin::ZUIWinDialogueMain> dmain;
    engine::Ref<standin::ZUIWinDialogueTips> tips;
    engine::Ref<standin::ZUIWinEndTalk> endTalk;
    engine::Ref<standin::ZUIWinMain> main;
    engine::Ref<standin::ZUIWinIdentification> identification;
    engine::Ref<standin::ZUIWinMagicBook> magicBook;
    engine::Ref<standin::ZUIWinRecord> record;
    engine::Ref<standin::ZUIWinTarot> tarot;
    engine::Ref<standin::ZUIWinMake> make;
};

}  // namespace game_test
