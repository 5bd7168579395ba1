/*
 * Runs the content checker over the game's data three times: once on the shipped files as they
 * are, and twice on a temporary copy with planted faults. The broken runs write into the copy
 * first, then hand an edited scene to a helper that points the resource root at the copy, runs the
 * check and unloads. Order matters, since the checker reads from disk and sees only what was
 * written before it runs. The second test looks for each fault at its place and tolerates known
 * side effects, while the third compares the complete list.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ContentCheck.h"
#include "engine/assets/Resources.h"
#include "engine/json/JsonNode.h"
#include "engine/storage/Files.h"
#include "support/ResourceRootScope.h"
#include "support/TempDir.h"

namespace {

// The source tree's assets, with the path fixed at compile time. Tests only read from here;
// whatever they change is written below a TempDir.
const std::filesystem::path Assets(FS_SOURCE_ASSETS);

// Puts a line break before each finding instead of after it, so the text can follow a message such
// as "3 findings:" directly.
std::string Lines(const std::vector<std::string>& findings) {
    std::string out;
    for (const auto& f : findings) out.append("\n  ").append(f);
    return out;
}

// A copy of the shipped resources in dir, to break.
std::filesystem::path CopyShipped(const testing_support::TempDir& dir) {
    const std::filesystem::path res = std::filesystem::path(dir.Path()) / "Resources";
    // Without the recursive option only the files directly in the folder would be copied, and
    // subfolders such as Dialogues and Configs would be missing.
    std::filesystem::copy(Assets / "Resources", res, std::filesystem::copy_options::recursive);
    return res;
}

// The findings on res with a copy of the game scene whose components `edit` has changed.
std::vector<std::string> CheckWithScene(const testing_support::TempDir& dir, const std::filesystem::path& res,
                                        const std::function<void(engine::Json& component)>& edit) {
    // Parsed afresh from the source tree on each call, so one test's edits never reach another.
    auto scene = engine::Json::parse(engine::Files::ReadAllText((Assets / "Scenes" / "Main.scene.json").string()));
    for (auto& node : scene["nodes"]) {
        if (!node.contains("components")) continue;
        // The callback sees the components of all nodes, whatever their type, so it has to test
        // "type" itself before it changes fields.
        for (auto& c : node["components"]) edit(c);
    }
    // The scene lies beside the copied Resources folder, not in it, so it is no part of the data
    // under the resource root.
    const auto scenePath = std::filesystem::path(dir.Path()) / "Main.scene.json";
    engine::Files::WriteAllText(scenePath.string(), scene.dump());
    // Must come before the check, which loads pictures, sounds and skeletons through the resource
    // root. It lasts to the end of the function, so the unloading still happens under this root.
    testing_support::ResourceRootScope root(res);
    auto findings = game_test::ContentCheck(res, scenePath).Run();
    // The checker was a temporary and is already gone here; only its findings remain. Unloading
    // keeps assets of this broken copy from being carried into a test with another root.
    engine::Resources::UnloadAll();
    return findings;
}

TEST(ShippedContent, EveryNameTheStoryUsesLeadsSomewhere) {
    // Works on the source tree itself without a copy, as nothing is written in this test.
    testing_support::ResourceRootScope root(Assets / "Resources");
    game_test::ContentCheck check(Assets / "Resources", Assets / "Scenes" / "Main.scene.json");
    auto findings = check.Run();
    engine::Resources::UnloadAll();
    EXPECT_TRUE(findings.empty()) << findings.size() << " findings:" << Lines(findings);
}

// The shipped data with one fault per line of a dialogue file of its own, a file that is no
// JSON, a missing file the code names and a scene whose editor data lead nowhere: each fault
// must be reported where it is.
TEST(ShippedContent, EachBrokenNameIsReportedWhereItIs) {
    testing_support::TempDir dir;
    const auto res = CopyShipped(dir);
    // With this file gone, the case that opens "End/10006" and the fixed block "End/10011" both
    // lead nowhere. Broken.json beside it is cut off inside an array, so it cannot parse.
    std::filesystem::remove(res / "Dialogues" / "End.json");
    engine::Files::WriteAllText((res / "Dialogues" / "Broken.json").string(), "{\"1\": [");

    // The first four members become one dialogue line; the last is a piece of the finding expected
    // for it, without the place, which follows from the row's position.
    struct Case {
        const char* frame;
        const char* icon;
        const char* content;
        const char* codes;
        const char* finding;
    };
    const std::vector<Case> cases{
        {"", "", "a", "0,j,Nope/1", "\"j\": no dialogue block \"Nope/1\""},
        {"", "", "a", "0,j,5", "\"j\": no line labelled 5 in this block"},
        {"", "", "a", "0,js,this is no script", "\"js\": the script fails"},
        {"", "", "a", "0,j,Start/10001,1", "\"j\": the script fails"},
        {"", "", "a", "0,sound", "\"sound\": needs 1 parameters"},
        {"", "", "a", "0,sound,play,nosuch", "no sound \"Audio/nosuch\""},
        {"", "", "a", "0,bgm,nosuch", "no sound \"Audio/nosuch\""},
        {"", "", "a", "0,bg,Nowhere", "no picture \"Imgs/BG/Nowhere\""},
        {"", "", "a", "0,delay,soon", "\"soon\" is no number of seconds"},
        {"", "", "a", "0,cam,change,Desks", "the scene stores no camera point \"Desks\""},
        {"", "", "a", "0,cam,change,follow", "the scene sets no follow camera"},
        {"", "", "a", "0,cmd,win,show,Shop", "no window \"show\" \"Shop\""},
        {"", "", "a", "0,cmd,win,show,DMain,Start/99", "no dialogue block \"Start/99\""},
        {"", "", "a", "0,cmd,win,show,Ending,End/10006", "no dialogue block \"End/10006\""},
        {"", "", "a", "0,cmd,win,show,DMain,inter", "an interlude with no ZMgrGame.DInters"},
        {"", "", "a", "0,cmd,map,change,Moon", "no map \"Maps/Moon\""},
        {"", "", "a", "0,cmd,map,change,Street|0,cmd,obj,show,Nope", "no object \"Nope\" in the map Street"},
        {"", "", "a", "0,cmd,spine,show,Nobody,idle", "no skeleton \"Nobody\" in ZMgrGame.Spines"},
        {"", "", "a", "0,cmd,spine,show,Lily,dance", "the skeleton \"Lily\" has no animation \"dance\""},
        {"", "", "a", "0,cmd,spine,emotion,cry", "the skeleton \"Lily\" has no animation \"cry\""},
        {"", "", "a", "0,cmd,hp,change,lots", "parameter 2 is no integer"},
        {"", "", "a", "0,cmd,chara,Nobody", "no TbChara row \"Nobody\""},
        {"", "", "a", "0,cmd,clue,Nobody_01", "no TbClue row \"Nobody_01\""},
        {"", "", "a", "0,cmd,product,999,x", "no TbProduct row 999"},
        {"", "", "a", "0,cmd,pensure", "\"pensure\" with no product asked for in Bad"},
        {"", "", "a", "0,cmd,tips,show,Start/99999", "no dialogue block \"Start/99999\""},
        {"", "", "a", "0,cmd,tips,show,Start/11005", "the tip \"Start/11005\" never runs \"dmain\", \"continue\""},
        {"", "", "a", "0,cmd,endcg,CG9-9", "no picture \"EndCG/CG9-9\""},
        {"", "", "a", "0,cmd,frobnicate", "matches no game command and does nothing"},
        {"", "", "a", "0,cmd|", "the commands do not parse"},
        {"", "", "<link=1>a</link>", "", "the link 1 has no \"link\" command"},
        {"", "", "plain", "0,cmd,link,1,Start/10001", "\"link\" 1 has no link in the text"},
        {"", "", "<link=1>a</link>", "0,cmd,link,1,Start/10001/9", "no dialogue block \"Start/10001/9\""},
        {"bigg", "", "a", "", "unknown frame type \"bigg\""},
        {"", "Nobody", "a", "", "no sprite \"HeadIcons/Nobody\""},
    };
    engine::Json lines = engine::Json::array();
    for (const auto& c : cases) {
        lines.push_back({{"FrameType", c.frame}, {"Icon", c.icon}, {"Content", c.content}, {"Codes", c.codes}});
    }
    // All rows go into the single block "1", which gives the findings their "Bad/1" prefix.
    engine::Files::WriteAllText((res / "Dialogues" / "Bad.json").string(), engine::Json{{"1", lines}}.dump());

    // Visitors and interludes that are not there, a character without skeleton, no follow camera.
    auto findings = CheckWithScene(dir, res, [](engine::Json& c) {
        // Lily stays in Spines on purpose: the "dance" and "cry" rows need a skeleton that exists
        // but lacks the animation. Ken drops out and gives a finding of his own. The empty DInters
        // is what the "inter" row relies on.
        if (c["type"] == "ZMgrGame") {
            c["fields"]["Dialogues"] = engine::Json::parse(R"([{"DataList": ["Zed"]}])");
            c["fields"]["DInters"] = engine::Json::array();
            c["fields"]["Spines"] = engine::Json::parse(R"({"_keys": [{"_key": "Lily", "_value": "Skeletons/Lily"}]})");
        }
        // The "cam,change,follow" row needs a scene without this field.
        if (c["type"] == "ZMgrDialogue") c["fields"].erase("CamFollow");
        if (c["type"] == "ZPreloadRes") c["fields"]["ResDirsRel"] = engine::Json::array();
    });

    // Searches for a finding that begins with the given place and holds the text anywhere. The
    // place must end at a colon, a space or the end of the finding.
    auto has = [&](const std::string& start, const std::string& text) {
        for (const auto& f : findings) {
            // "line 1" is no finding of "line 12".
            bool at = f.rfind(start, 0) == 0 && (f.size() == start.size() || f[start.size()] == ':' || f[start.size()] == ' ');
            // A line can have several findings, so a matching place with another text does not end
            // the search.
            if (at && f.find(text) != std::string::npos) return true;
        }
        return false;
    };
    // Uses EXPECT, so one missing finding does not hide the rows after it.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_TRUE(has("Bad/1 line " + std::to_string(i), cases[i].finding))
            << "line " << i << " (" << cases[i].codes << ") should find: " << cases[i].finding << Lines(findings);
    }
    EXPECT_TRUE(has("Dialogues/Broken: does not load", ""));
    EXPECT_TRUE(has("fixed block: no dialogue block \"End/10011\"", ""));
    // One unknown visitor gives three separate findings: the block name built from it, its
    // character row and its tarot cards.
    EXPECT_TRUE(has("ZMgrGame.Dialogues[0] Zed: no dialogue block \"Zed1/10010\"", ""));
    EXPECT_TRUE(has("ZMgrGame.Dialogues[0] Zed: no TbChara row \"Zed\"", ""));
    EXPECT_TRUE(has("ZMgrGame.Dialogues[0] Zed: no tarot card \"Zed1-...\"", ""));
    EXPECT_TRUE(has("TbChara Ken: no skeleton \"Ken\" in ZMgrGame.Spines", ""));
    EXPECT_TRUE(has("ZPreloadRes.ResDirsRel", "\"Audio\" is not preloaded"));
    EXPECT_TRUE(has("ZPreloadRes.ResDirsRel", "\"Atlases\" is not preloaded"));
    // The shipped files themselves are still sound: every finding is about what was broken.
    for (const auto& f : findings) {
        // Matches by words, so a new deliberate fault outside Bad.json needs its own word here.
        // "no road" is let through because replacing the visitors and interludes leaves shipped
        // blocks that nothing plays any more.
        EXPECT_TRUE(f.rfind("Bad/", 0) == 0 || f.find("End") != std::string::npos || f.find("Zed") != std::string::npos ||
                    f.find("Broken") != std::string::npos || f.find("Spines") != std::string::npos ||
                    f.find("DInters") != std::string::npos || f.find("follow camera") != std::string::npos ||
                    f.find("ZPreloadRes") != std::string::npos || f.find("no road") != std::string::npos)
            << f;
    }
}

// What a command can do depends on the window that plays its line; the check follows the
// story from the blocks the code opens to tell. The screens' fixed places bound the rows.
TEST(ShippedContent, CommandsAreCheckedInTheWindowThatPlaysThemAndRowsWhereTheyShow) {
    testing_support::TempDir dir;
    const auto res = CopyShipped(dir);
    // Played by the big-portrait window as an interlude, handed to the talk screen at line 4.
    engine::Files::WriteAllText((res / "Dialogues" / "Flow.json").string(), R"({
      "1": [
        {"FrameType": "big", "Content": "a", "Codes": "0,cmd,phone,msg1"},
        {"FrameType": "big", "Content": "<link=1>a</link>", "Codes": "0,cmd,link,1,Flow/2"},
        {"FrameType": "big", "Content": "a", "Codes": "0,cmd,product,201,x"},
        {"FrameType": "", "Content": "", "Codes": "0,cmd,pensure"},
        {"FrameType": "small", "Content": "a", "Codes": "0,cmd,tips,show,Start/11008|0,cmd,shake"},
        {"FrameType": "small", "Content": "<link=1>a</link>", "Codes": "0,cmd,link,1,Flow/2|0,cmd,pensure"}],
      "2": [{"FrameType": "small", "Content": "a", "Codes": "0,cmd,win,show,DMain,Flow/4"}],
      "3": [{"FrameType": "big", "Content": "never"}],
      "4": [{"FrameType": "big", "Content": "a", "Codes": "0,cmd,tips,show,Start/11008|0,cmd,shake"}]
    })");
    // A visit with a card short of the spread, and more materials than the bench has cells.
    auto edit = [&](const char* table, const std::function<void(engine::Json&)>& fn) {
        // The suffix is joined to the string, not added as a path part: "tbitem" becomes
        // Configs/tbitem.json in the copy. The whole table is written back after the edit.
        const auto path = (res / "Configs" / table).string() + ".json";
        auto rows = engine::Json::parse(engine::Files::ReadAllText(path));
        fn(rows);
        engine::Files::WriteAllText(path, rows.dump());
    };
    // Depends on the row order of the table: the third row has to be a card of the visit "Lily1-",
    // which then has 2 of the 3 cards.
    edit("tbtarot", [](engine::Json& rows) { rows.erase(rows.begin() + 2); });
    // Only 111 is expected as a finding, so 109 and 110 must still fit into the 10 cells. Another
    // shipped material would shift that limit.
    edit("tbitem", [](engine::Json& rows) {
        for (int id : {109, 110, 111}) rows.push_back({{"ID", id}, {"Name", "x"}, {"Icon", "item_key"}});
    });
    auto findings = CheckWithScene(dir, res, [](engine::Json& c) {
        // Appends instead of replacing, so the shipped interludes still count as played and Flow/3
        // stays the only block without a road.
        if (c["type"] == "ZMgrGame") c["fields"]["DInters"].push_back("Flow/1");
    });
    const std::vector<std::string> expected{
        "Flow/1 line 0: \"phone\" fails in the big-portrait window",
        "Flow/1 line 1: links cannot be chosen in the big-portrait window",
        "Flow/1 line 3: \"pensure\" is never released in the big-portrait window",
        "Flow/1 line 4: \"tips\", \"show\" is never released in the talk screen",
        "Flow/1 line 4: \"shake\" finds no frame to shake in the talk screen",
        "Flow/3: no road of the story plays this block",
        "ZMgrGame.Dialogues[0] Lily: the spread holds 3 cards, the visit \"Lily1-\" has 2",
        "TbItem 111: no bench cell shows it (10 cells)",
    };
    EXPECT_EQ(findings, expected) << Lines(findings);
}

}  // namespace
