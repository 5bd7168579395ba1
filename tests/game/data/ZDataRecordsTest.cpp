/*
 * Checks the plain data types of the game layer on their own: the defaults of a visit record, the
 * text forms of a language value, and event payload types used as keys of the event bus. The bus
 * test builds a one-node scene of its own, so no scene file or save file is involved.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>

#include "engine/core/Scene.h"
#include "game/data/ZDataTemp.h"
#include "game/data/ZEStruct.h"
#include "game/data/ZEnumLocale.h"
#include "moxly/ZEventHandler.h"
#include "moxly/ZHelper.h"
#include "moxly/managers/ZMgrEvent.h"

using game::ZEnumLocale;
using game::ZEStruct;

TEST(ZDataRecordsTest, AFreshVisitRecordHasTwoDivinationsAndNothingElse) {
    const game::ZDataTemp t;
    EXPECT_FALSE(t.CharaNow);
    EXPECT_EQ(t.TarotCount, 2);
    EXPECT_TRUE(t.TarotOrder.empty());
    EXPECT_TRUE(t.TarotAnswered.Empty());
    EXPECT_EQ(t.KeywordCount, engine::Vec2Int(0, 0));
    EXPECT_EQ(t.ProductID, 0);
    EXPECT_FALSE(t.ProductInfo);
    EXPECT_EQ(t.ProductEnsure, 0);
    EXPECT_EQ(t.EndIndex, 0);
}

TEST(ZDataRecordsTest, LanguagesHaveANumberANameAFileCodeAndADescription) {
    struct Case {
        ZEnumLocale locale;
        int number;
        const char* name;
        const char* code;
        const char* description;
    };
    const Case cases[] = {
        {ZEnumLocale::EN, 0, "EN", "en", "English"},
        {ZEnumLocale::CHS, 1, "CHS", "chs", "简体中文"},
        {ZEnumLocale::CHT, 2, "CHT", "cht", "繁體中文"},
        {ZEnumLocale::JA, 3, "JA", "ja", "日本語"},
        {static_cast<ZEnumLocale>(7), 7, "7", "7", "7"},
    };
    // The row with 7 has no enumerator: name, code and description all fall back to the decimal
    // number. The declared values run from 0 to 3 without a gap, which is why "number <= 3" can
    // stand in for being defined.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(static_cast<int>(c.locale), c.number);
        EXPECT_EQ(game::ZEnumLocaleName(c.locale), c.name);
        EXPECT_EQ(game::ZEnumLocaleCode(c.locale), c.code);
        EXPECT_EQ(moxly::ZHelper::GetEnumDes(c.locale), c.description);
        EXPECT_EQ(game::ZEnumLocaleIsDefined(c.number), c.number <= 3);
    }
}

TEST(ZDataRecordsTest, PayloadsAreKeysOfTheBusAndOnlyMakeIsOverAnswers) {
    engine::Scene scene;
    auto bus = scene.CreateNode("Managers")->AddComponent<moxly::ZMgrEvent>();
    // An empty result has two causes here: no handler for the payload type, or a handler that
    // returns nothing, such as the one for DTipsShow below. Only the bool returned for MakeIsOver
    // gives a value to unbox.
    EXPECT_FALSE(bus->Dispatch(ZEStruct::GameStart{true}).has_value()) << "nobody handles GameStart";

    std::string shown;
    bus->Regist<ZEStruct::DTipsShow>(moxly::ZEventHandler::From([&](const ZEStruct::DTipsShow& e) { shown = e.BlockPath; }));
    // This handler takes no payload, so the key has to come from the type argument of Regist
    // alone.
    bus->Regist<ZEStruct::MakeIsOver>(moxly::ZEventHandler::From([] { return true; }));
    EXPECT_FALSE(bus->Dispatch(ZEStruct::DTipsShow{"Start/11004"}).has_value());
    EXPECT_EQ(shown, "Start/11004");
    EXPECT_FALSE(bus->Dispatch(ZEStruct::DTipsHide{"Start/11004"}).has_value()) << "another type, another key";
    EXPECT_TRUE(moxly::ZMgrEvent::Unbox<bool>(bus->Dispatch(ZEStruct::MakeIsOver{})));
}
