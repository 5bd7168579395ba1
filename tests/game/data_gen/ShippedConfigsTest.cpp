/*
 * Loads the configuration files that ship with the game and checks that their contents fit
 * together. LoadShipped maps a table's file name to a JSON file in the source tree and is passed
 * to cfg::Tables as its loader, so a file that cannot be read or built fails the test at once. One
 * test then follows the ids from table to table, and the other compares the language files with
 * the base one.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/json/JsonNode.h"
#include "engine/storage/Files.h"
#include "game/data/gen/Tables.h"

namespace {

// Until the resource system serves them, the shipped files are read from the source tree.
engine::JsonNode LoadShipped(const std::string& file) {
    // For "tblocale" the resource name is Configs/tblocale and the file read is
    // Resources/Configs/tblocale.json below the assets folder. The short name goes to Parse along
    // with the text.
    std::string resource = "Configs/";
    resource.append(file);
    std::string path = FS_SOURCE_ASSETS;
    path.append("/Resources/").append(resource).append(".json");
    return engine::JsonNode::Parse(engine::Files::ReadAllText(path), resource);
}

// Compares plain characters because std::isdigit is undefined for negative char values, which
// bytes of non-ASCII text can have.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

TEST(ShippedConfigs, LoadAndReferToEachOther) {
    const cfg::Tables tables(LoadShipped);
    EXPECT_GE(tables.TbChara.DataList().size(), 2u);
    ASSERT_EQ(tables.TbSysSetting.DataList().size(), 1u);

    // A clue's Character must be the id of a record in the character table.
    for (const cfg::Clue* clue : tables.TbClue.DataList())
        EXPECT_NE(tables.TbChara.GetOrDefault(clue->Character), nullptr) << clue->ID;

    // The bench accepts a product from its first two materials, which must be bench items.
    for (const cfg::Product* product : tables.TbProduct.DataList()) {
        // A fatal check, which ends the test at the first product with too few materials.
        ASSERT_GE(product->Materials.size(), 2u) << product->ID;
        // Looks up every material, including those after the second.
        for (int id : product->Materials) EXPECT_NE(tables.TbItem.GetOrDefault(id), nullptr) << product->ID;
    }

    // A card's id is a character id, the visit number and "-"; its answer picks the coin faces.
    for (const cfg::Tarot* card : tables.TbTarot.DataList()) {
        SCOPED_TRACE(card->ID);
        bool owned = false;
        for (const cfg::Chara* chara : tables.TbChara.DataList()) {
            const std::string& id = chara->ID;
            // True when the card id does not start with this character's id.
            if (card->ID.rfind(id, 0) != 0) continue;
            std::size_t i = id.size();
            while (i < card->ID.size() && IsDigit(card->ID[i])) ++i;
            // For the card "lily1-a" and the character "lily", i starts at 4, passes the digit and
            // stops at 5 on the "-", so the card is owned. "lily-a" fails because no digit was
            // passed. All characters are tried, as one id may be the beginning of another.
            owned = owned || (i > id.size() && i < card->ID.size() && card->ID[i] == '-');
        }
        EXPECT_TRUE(owned);
        EXPECT_NE(tables.TbClue.GetOrDefault(card->ClueID), nullptr);
        EXPECT_TRUE(card->Answer == "是" || card->Answer == "不是") << card->Answer;
    }
}

TEST(ShippedConfigs, LanguageFilesHoldTheSameKeys) {
    const cfg::TbLocale base(LoadShipped("tblocale"));
    ASSERT_FALSE(base.DataList().empty());
    for (const char* code : {"en", "chs", "cht", "ja"}) {
        SCOPED_TRACE(code);
        std::string file = "tblocale";
        file.append(code);
        const cfg::TbLocale language(LoadShipped(file));
        // Equal sizes together with a match for every base key mean that a language has no extra
        // keys either, given that ids are unique within a table.
        ASSERT_EQ(language.DataList().size(), base.DataList().size());
        for (const cfg::Locale* row : base.DataList()) {
            const cfg::Locale* translated = language.GetOrDefault(row->ID);
            ASSERT_NE(translated, nullptr) << row->ID;
            EXPECT_FALSE(translated->Translated.empty()) << row->ID;
        }
    }
    // Pins one known text, including its full-width colon, so a file holding the wrong language or
    // damaged characters is noticed.
    EXPECT_EQ(cfg::TbLocale(LoadShipped("tblocalechs"))["book_usage"].Translated, "作用：");
}
