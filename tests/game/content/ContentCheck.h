#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/json/JsonNode.h"
#include "game/data/gen/Tables.h"
#include "moxly/data/ZConfigDialogueCode.h"
#include "moxly/data/ZDataDialogue.h"

namespace engine {
class JsEngine;
}

namespace game_test {

// Reads the game's shipped data as the game does and reports every name the story uses that
// leads nowhere: a block, a window, a table row, a picture, a sound, a skeleton or a map. Each
// finding names where it was found ("Lily1/10010 line 3: ...").
//
// The resource root must already point at `resources` (pictures, sounds and skeletons are
// loaded through it); `scene` is the game scene whose editor data (visitor groups, interludes,
// skeletons, follow camera) the commands read.
class ContentCheck {
public:
    ContentCheck(std::filesystem::path resources, std::filesystem::path scene);

    std::vector<std::string> Run();

private:
    struct Where {
        std::string file;
        std::int32_t block = 0;
        std::size_t line = 0;
        std::string Text() const;
    };

    void LoadTables();
    void LoadScene();
    void LoadDialogues();
    void CheckFixedBlocks();
    void CheckScene();
    void CheckFlow();
    void CheckWindows();
    void CheckTables();
    void CheckLine(const Where& at, const moxly::ZConfigDialogue& line, const std::vector<std::int32_t>& innerIds);
    void CheckFramework(const Where& at, const moxly::ZConfigDialogueCode& code, const std::vector<std::int32_t>& innerIds);
    void CheckGame(const Where& at, const moxly::ZConfigDialogueCode& code);
    void CheckLinks(const Where& at, const moxly::ZConfigDialogue& line, const std::vector<moxly::ZConfigDialogueCode>& codes);

    bool BlockExists(const std::string& path) const;
    void NeedBlock(const std::string& where, const std::string& path);
    void NeedAsset(const std::string& where, const std::string& kind, const std::string& path);
    void NeedSkeletonAnimation(const std::string& where, const std::string& animation);
    void Find(const std::string& where, const std::string& what);

    std::filesystem::path resources_;
    std::filesystem::path scene_;
    std::vector<std::string> findings_;

    std::unique_ptr<cfg::Tables> tables_;
    std::map<std::string, std::shared_ptr<moxly::ZDialogueBlocks>> files_;

    // Editor data of the scene.
    std::vector<std::vector<std::string>> groups_;
    std::vector<std::string> inters_;
    std::map<std::string, std::string> spines_;  // key to skeleton resource
    bool hasFollowCamera_ = false;
    std::set<std::string> preloaded_;  // folders that ZPreloadRes puts into the ZMgrRes caches

    // What the walk over the lines has seen. Scripts share one interpreter, as in the game.
    engine::JsEngine* jsEngine_ = nullptr;
    std::optional<std::string> mapNow_;
    std::set<std::string> productFiles_;
    std::vector<std::string> pensures_;  // where "pensure" ran, by file
    std::vector<std::string> emotions_;  // "spine", "emotion" animations, with where they ran
    std::vector<std::string> emotionWhere_;
    std::vector<std::pair<std::string, std::string>> tipsShown_;  // where, tip block
};

}  // namespace game_test
