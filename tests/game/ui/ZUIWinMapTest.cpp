/*
 * Checks where the map window's buttons lead: a place hands over to the main talk screen, and the
 * settings button opens the menu above the map. Each test starts with the intro ended, the title
 * hidden and the map open.
 */
#include <gtest/gtest.h>

#include "MenuFixture.h"

namespace game_test {
namespace {

using Strings = std::vector<std::string>;

class MapTest : public MenuFixture {
protected:
    MapTest() {
        EndIntro();
        Hide(title);
        Open(map);
    }
};

TEST_F(MapTest, ThePlaceGoesToTheMainTalkScreenSilently) {
    // Set before the click, since the talk screen opens at this path.
    dialogue->BlockPathToOpen = "Lily1/10010/3";
    Click(*map, "Btns/Places/Town1");
    EXPECT_EQ(TakeSounds(), Strings{});
    // The talk screen is on top and has the focus while the map still fades out.
    EXPECT_EQ(ui->WinList().front(), engine::Ref<moxly::ZUIWin>(main));
    EXPECT_TRUE(main->CGroup->interactable);
    EXPECT_FALSE(map->CGroup->interactable);
    EXPECT_TRUE(Shown(map));
    Settle();
    EXPECT_FALSE(Shown(map));
    EXPECT_TRUE(Shown(main));
    EXPECT_EQ(main->openedAt, Strings{"Lily1/10010/3"}) << "the path is left as it was";
}

TEST_F(MapTest, TheSettingsButtonOpensTheMenuSilently) {
    Click(*map, "Btns/BtnSettings");
    EXPECT_EQ(TakeSounds(), Strings{});
    Settle();
    EXPECT_TRUE(Shown(settings));
    // Unlike a place, the settings button leaves the map shown.
    EXPECT_TRUE(Shown(map));
    EXPECT_EQ(Errors(), Strings{});
}

}  // namespace
}  // namespace game_test
