/*
 * Runs the desk map through the fixture and checks the alert that follows the asked-for product,
 * the desk outlines under the pointer and the windows that a click opens. The constructor puts the
 * "Desk" map in place; the tests then act by command, event or input and read the map's nodes or
 * the shared events list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StandInFixture.h"
#include "engine/media/SpriteRenderer.h"
#include "game/data/ZEStruct.h"

namespace game_test {

using V = std::vector<std::string>;

class ZMapMainTest : public StandInFixture {
protected:
    ZMapMainTest() {
        NewGame();
        game->MapChange("Desk");
        // The swap completes at the end of a frame, and Map() takes the first child, so a test may
        // look inside the map only after this.
        Frames(1);
    }
    engine::Ref<engine::Node> Map() const { return mapStatic->Child(0); }
    bool AlertShown() const { return Map()->Find("Desk/MakeItem/Alert")->ActiveSelf(); }
    float Outline(const char* desk) const {
        return Map()->Find(std::string("Desk/") + desk)->GetComponent<engine::SpriteRenderer>()->GetMaterialFloat("_OutlineAlpha");
    }
    // Desks at x = -2 (making) and 2 (tarot), 100 pixels per unit.
    static engine::Vec2 MakeDesk() { return {760, 540}; }
    // World x = 0 lies at pixel 960, so 960 + 100 * 2 = 1160.
    static engine::Vec2 TarotDesk() { return {1160, 540}; }
    static engine::Vec2 Nowhere() { return {960, 100}; }
};

TEST_F(ZMapMainTest, TheAlertShowsWhileAProductIsAskedForAndNotMade) {
    // Nothing asked for: hidden, and the bench is not asked.
    EXPECT_FALSE(AlertShown());
    EXPECT_TRUE(events.empty());

    Run(23);  // product 3: the command refreshes the desk
    EXPECT_TRUE(AlertShown());
    EXPECT_EQ(events, (V{"DTipsShow Start/11004", "MakeAlertRefresh", "MakeIsOver"}));

    benchMade = true;  // the bench made it and tells the desk
    moxly::ZMgrEvent::Ins->Dispatch(ZEStruct::MakeAlertRefresh{});
    EXPECT_FALSE(AlertShown());
}

TEST_F(ZMapMainTest, DesksGlowUnderThePointerAndOpenTheirScreens) {
    input.PointerMove(MakeDesk());
    Frames(1);
    EXPECT_EQ(Outline("MakeItem"), 1.0f);
    EXPECT_EQ(Outline("Tarot"), 0.0f);
    input.PointerMove(Nowhere());
    Frames(1);
    EXPECT_EQ(Outline("MakeItem"), 0.0f);

    input.Click(TarotDesk());
    Frames(1);
    EXPECT_EQ(SoundsPlayed(), V{"mouseclick"});
    EXPECT_TRUE(tarot->GetNode().ActiveSelf());
    EXPECT_EQ(Outline("MakeItem"), 0.0f);

    CloseAll();
    input.Click(MakeDesk());
    Frames(1);
    EXPECT_TRUE(magicBook->GetNode().ActiveSelf());
    EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

TEST_F(ZMapMainTest, ASwappedMapNoLongerAnswersAndTheNewDeskRefreshesAtStart) {
    auto old = Map();
    // Set before the desk is built and without an event, so the alert below can come only from the
    // new desk's own start.
    Temp().ProductID = 3;
    game->MapChange("Plain");
    Frames(1);
    // The reference turns false once its node is destroyed.
    EXPECT_FALSE(old);
    events.clear();
    moxly::ZMgrEvent::Ins->Dispatch(ZEStruct::MakeAlertRefresh{});
    EXPECT_EQ(events, V{"MakeAlertRefresh"});  // no desk asked the bench

    game->MapChange("Desk");
    Frames(1);
    EXPECT_TRUE(AlertShown());
    EXPECT_EQ(events.back(), "MakeIsOver");
}

}  // namespace game_test
