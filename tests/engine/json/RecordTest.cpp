/*
 * Checks that a record's Describe function drives both writing and reading. Each sample struct
 * lists its members once in RecordFields; RecordWriter turns them into compact JSON in that order,
 * and RecordReader takes them back by name. Reading merges by default: absent members keep the
 * record's values, lists are appended to, and unknown names are skipped. RequireAll refuses absent
 * members instead. Values of the wrong kind or range end in a RecordFormatError that names the
 * member, while broken JSON ends in a JsonParseError.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonParseError.h"
#include "engine/json/RecordFormatError.h"
#include "engine/json/RecordReader.h"
#include "engine/json/RecordWriter.h"

using engine::JsonNode;
using engine::RecordFields;
using engine::RecordFormatError;
using engine::RecordReader;
using engine::RecordWriter;

namespace {

// Stored as the number, so the order here is part of the data format: CHS is written as 1.
enum class Lang : std::int32_t { EN, CHS, CHT, JA };

// Shaped like the save slot: lists, an absent text, an integer, and a property declared last.
struct SaveRecord {
    std::vector<std::string> CharaList;
    std::vector<std::string> ClueSet;
    // Without a value it is written as null, and null read back leaves it without one.
    std::optional<std::string> BlockPath;
    std::int32_t HP = 6;
    std::vector<std::string> Flags;

    const std::optional<std::string>& Version() const { return version_; }
    void SetVersion(std::optional<std::string> v) { version_ = std::move(v); }

    // The order of these calls sets the order of the written members and their index in All.
    // Version goes through its getter and setter rather than a member pointer to version_.
    static void Describe(RecordFields<SaveRecord>& f) {
        f.Field("CharaList", &SaveRecord::CharaList)
            .Field("ClueSet", &SaveRecord::ClueSet)
            .Field("BlockPath", &SaveRecord::BlockPath)
            .Field("HP", &SaveRecord::HP)
            .Field("Flags", &SaveRecord::Flags)
            .Property("Version", &SaveRecord::Version, &SaveRecord::SetVersion);
    }

private:
    std::optional<std::string> version_;
};

// Shaped like the settings: an enumeration as its number, floats, a boolean.
struct SettingsRecord {
    std::optional<std::string> Version;
    Lang Locale = Lang::EN;
    float VolTotal = 0.8f;
    float VolBGM = 0.8f;
    float VolSFX = 0.8f;
    bool IsMute = false;

    static void Describe(RecordFields<SettingsRecord>& f) {
        f.Field("Version", &SettingsRecord::Version)
            .Field("Locale", &SettingsRecord::Locale)
            .Field("VolTotal", &SettingsRecord::VolTotal)
            .Field("VolBGM", &SettingsRecord::VolBGM)
            .Field("VolSFX", &SettingsRecord::VolSFX)
            .Field("IsMute", &SettingsRecord::IsMute);
    }
};

struct Inner {
    std::int32_t X = 0;
    std::string Tag;
    static void Describe(RecordFields<Inner>& f) { f.Field("X", &Inner::X).Field("Tag", &Inner::Tag); }
};

struct Outer {
    std::string Id;
    std::int64_t Big = 0;
    double Precise = 0;
    std::vector<std::vector<std::int32_t>> Grid;
    std::vector<Inner> Items;
    Inner One;
    std::int32_t Computed = 42;  // written, never read back

    // ReadOnly gives Computed no way back from JSON, so a freshly read Outer has 42 whatever the
    // text says.
    static void Describe(RecordFields<Outer>& f) {
        f.Field("Id", &Outer::Id)
            .Field("Big", &Outer::Big)
            .Field("Precise", &Outer::Precise)
            .Field("Grid", &Outer::Grid)
            .Field("Items", &Outer::Items)
            .Field("One", &Outer::One)
            .ReadOnly("Computed", &Outer::Computed);
    }
};

}  // namespace

TEST(RecordWriter, CompactFixedOrderAbsentTextAsNull) {
    SaveRecord save;
    save.SetVersion("1.0");
    EXPECT_EQ(RecordWriter::Write(save),
              R"({"CharaList":[],"ClueSet":[],"BlockPath":null,"HP":6,"Flags":[],"Version":"1.0"})");

    SettingsRecord settings;
    settings.Version = "1.0";
    settings.Locale = Lang::CHS;
    EXPECT_EQ(RecordWriter::Write(settings),
              R"({"Version":"1.0","Locale":1,"VolTotal":0.8,"VolBGM":0.8,"VolSFX":0.8,"IsMute":false})");
    // Whole floats keep a decimal point: 1 is written as 1.0 and 0 as 0.0.
    settings.VolTotal = 1;
    settings.VolBGM = 0;
    settings.VolSFX = 0.5f;
    settings.IsMute = true;
    EXPECT_EQ(RecordWriter::Write(settings),
              R"({"Version":"1.0","Locale":1,"VolTotal":1.0,"VolBGM":0.0,"VolSFX":0.5,"IsMute":true})");
}

TEST(RecordWriter, TextIsWrittenDirectlyAndEscaped) {
    SaveRecord save;
    save.CharaList = {"占卜师", "a\"b\\c", "line\nbreak\t\x01"};
    save.BlockPath = "Start/10001";
    const std::string text = RecordWriter::Write(save);
    EXPECT_NE(text.find(R"(["占卜师","a\"b\\c","line\nbreak\t\u0001"])"), std::string::npos) << text;
    const SaveRecord back = RecordReader::ReadText<SaveRecord>(text);
    EXPECT_EQ(back.CharaList, save.CharaList);
    EXPECT_EQ(back.BlockPath, save.BlockPath);

    // \xC3 opens a two-byte UTF-8 sequence that isn't continued, so the text is refused on
    // writing.
    save.Flags = {std::string("bad \xC3")};
    EXPECT_THROW(RecordWriter::Write(save), std::invalid_argument);
}

TEST(RecordReader, MergesPresentMembersOverDefaults) {
    // A settings file with only one volume keeps the other defaults and has no version.
    const auto s = RecordReader::ReadText<SettingsRecord>(R"({"VolTotal":0.5,"Unknown":[1,{}]})");
    EXPECT_EQ(s.VolTotal, 0.5f);
    EXPECT_EQ(s.VolBGM, 0.8f);
    EXPECT_EQ(s.Locale, Lang::EN);
    EXPECT_FALSE(s.Version.has_value());

    const auto save = RecordReader::ReadText<SaveRecord>(
        R"({"CharaList":["a","b"],"BlockPath":null,"Flags":["isMake"],"Version":"0.9","HP":2.9})");
    EXPECT_EQ(save.CharaList, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(save.BlockPath.has_value());
    // The fraction is dropped, not refused: 2.9 gives 2.
    EXPECT_EQ(save.HP, 2);
    EXPECT_EQ(save.Version(), "0.9");

    // Array items are added to what the record already holds.
    SaveRecord existing;
    existing.Flags = {"first"};
    // Reading the same node into existing again would add a further "second"; replacing a list
    // takes a fresh or cleared record.
    RecordReader::ReadInto(JsonNode::Parse(R"({"Flags":["second"]})"), existing);
    EXPECT_EQ(existing.Flags, (std::vector<std::string>{"first", "second"}));
}

TEST(RecordReader, RoundTripsEveryFieldKind) {
    Outer o;
    o.Id = "x";
    // 2^53 + 1 has no exact double, so a path through double would come back as 9007199254740992.
    o.Big = 9007199254740993LL;
    o.Precise = 0.1;
    o.Grid = {{1, 2}, {}, {3}};
    o.Items = {{1, "a"}, {2, "b"}};
    o.One = {7, "seven"};
    // Differs from the default of 42, so the check after reading can tell a skipped member from
    // one read back.
    o.Computed = 5;
    const std::string text = RecordWriter::Write(o);
    EXPECT_EQ(text,
              R"({"Id":"x","Big":9007199254740993,"Precise":0.1,"Grid":[[1,2],[],[3]],)"
              R"("Items":[{"X":1,"Tag":"a"},{"X":2,"Tag":"b"}],"One":{"X":7,"Tag":"seven"},"Computed":5})");
    const Outer back = RecordReader::ReadText<Outer>(text);
    EXPECT_EQ(back.Big, o.Big);
    EXPECT_EQ(back.Precise, o.Precise);
    EXPECT_EQ(back.Grid, o.Grid);
    ASSERT_EQ(back.Items.size(), 2u);
    EXPECT_EQ(back.Items[1].Tag, "b");
    EXPECT_EQ(back.One.X, 7);
    EXPECT_EQ(back.Computed, 42);  // read-only: the member is not read
    // ToString leaves names and texts unquoted and puts a comma after the last member too.
    EXPECT_EQ(RecordWriter::ToString(o.One), "{ X:7,Tag:seven,}");
    // The first 46 characters end at the bracket that opens Grid.
    EXPECT_EQ(RecordWriter::ToString(o).substr(0, 46), "{ Id:x,Big:9007199254740993,Precise:0.1,Grid:[");
}

TEST(RecordReader, RefusesWhatDoesNotFitAndNamesTheMember) {
    struct Case {
        const char* json;
        const char* fragment;
    };
    // Kinds aren't converted here: the text "6" is refused as a number, where JsonNode's AsInt
    // would parse it. The two large integers lie one step outside the 32-bit range. Nested
    // messages are joined from the outside in, with elements counted from 0.
    const std::vector<Case> cases = {
        {R"({"HP":"6"})", R"(member "HP": expected a 32-bit integer, got a string)"},
        {R"({"HP":null})", R"(member "HP": expected a 32-bit integer, got null)"},
        {R"({"HP":true})", R"(member "HP")"},
        {R"({"HP":2147483648})", R"(member "HP": number 2147483648 is out of range)"},
        {R"({"HP":-2147483649})", R"(member "HP": number -2147483649 is out of range)"},
        {R"({"HP":1e10})", R"(member "HP": number 10000000000.0 is out of range)"},
        {R"({"CharaList":"a"})", R"(member "CharaList": expected an array, got a string)"},
        {R"({"CharaList":["a",1]})", R"(member "CharaList": element 1: expected a string, got a number)"},
        {R"({"BlockPath":5})", R"(member "BlockPath": expected a string or null, got a number)"},
        {R"({"Version":[]})", R"(member "Version")"},
        {"[]", "expected an object, got an array"},
        {"null", "expected an object, got null"},
        {"7", "expected an object, got a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            RecordReader::ReadText<SaveRecord>(c.json);
            ADD_FAILURE() << "accepted";
        } catch (const RecordFormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }
    // 1e39 is above the largest float, about 3.4e38, and is refused where NarrowToFloat would give
    // infinity.
    EXPECT_THROW(RecordReader::ReadText<SettingsRecord>(R"({"VolTotal":1e39})"), RecordFormatError);
    // The enumeration is read as a 32-bit integer, and 1.5e10 is beyond that.
    EXPECT_THROW(RecordReader::ReadText<SettingsRecord>(R"({"Locale":1.5e10})"), RecordFormatError);
    EXPECT_THROW(RecordReader::ReadText<SettingsRecord>(R"({"IsMute":1})"), RecordFormatError);
    // Parsing comes first, so unfinished text never reaches the field checks.
    EXPECT_THROW(RecordReader::ReadText<SaveRecord>("{", "savedata0.sav"), engine::JsonParseError);
}

TEST(RecordReader, RequireAllRefusesAMissingMemberInDeclarationOrder) {
    const auto mode = RecordReader::Mode::RequireAll;
    // Member order and extra members don't matter, even when all fields are required.
    EXPECT_NO_THROW(RecordReader::Read<Inner>(JsonNode::Parse(R"({"Tag":"","X":1,"Extra":0})"), mode));
    try {
        // Both are wrong; the first declared field is the one reported.
        RecordReader::Read<Inner>(JsonNode::Parse(R"({"Tag":5})"), mode);
        ADD_FAILURE();
    } catch (const RecordFormatError& e) {
        EXPECT_STREQ(e.what(), R"(member "X" is missing)");
    }
    try {
        // Names are matched by case, so x doesn't stand in for X.
        RecordReader::Read<Inner>(JsonNode::Parse(R"({"x":1,"Tag":"a"})"), mode);
        ADD_FAILURE();
    } catch (const RecordFormatError& e) {
        EXPECT_STREQ(e.what(), R"(member "X" is missing)");
    }
}

TEST(RecordFields, DescribesEachTypeOnce) {
    const auto& fields = RecordFields<SaveRecord>::Of();
    // The addresses are compared, not the contents: both calls must return the same object.
    EXPECT_EQ(&fields, &RecordFields<SaveRecord>::Of());
    ASSERT_EQ(fields.All().size(), 6u);
    EXPECT_EQ(fields.All()[3].Name, "HP");
    EXPECT_EQ(fields.All()[3].Type, engine::FieldType::Int);
    EXPECT_EQ(fields.All()[2].Type, engine::FieldType::Text);
    // A list of texts is reported as Other, not as Text.
    EXPECT_EQ(fields.All()[0].Type, engine::FieldType::Other);
    // Version counts as writable because it was given a setter.
    EXPECT_TRUE(fields.All()[5].Writable);
    EXPECT_FALSE(RecordFields<Outer>::Of().Find("Computed")->Writable);
    EXPECT_EQ(fields.Find("Nope"), nullptr);
}
