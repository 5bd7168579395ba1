/*
 * Reads the game's tables, scene and dialogue files and collects, as lines of text, references
 * that lead nowhere and commands that cannot work where they stand. Run() drives it in a fixed
 * order: the loaders fill the members that the checks read, and the line checks gather emotions,
 * tips, "pensure" places and product files that CheckScene() judges afterwards. CheckFlow() then
 * walks the story from its opening blocks to learn which window plays which line. A table, scene
 * or dialogue file that does not load becomes a finding, but without the tables Run() stops early.
 */
#include "ContentCheck.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <functional>
#include <regex>
#include <tuple>
#include <string_view>
#include <utility>

#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SkeletonData.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/Texture2D.h"
#include "engine/audio/AudioClip.h"
#include "engine/script/JsEngine.h"
#include "engine/storage/Files.h"
#include "moxly/data/ZDialogueSyntax.h"
#include "moxly/managers/ZMgrDialogue.h"

namespace game_test {

namespace {

using engine::Json;
using moxly::ZDialogueSyntax;

// The blocks that the code itself opens.
const char* const FixedBlocks[] = {
    "Start/10001", "Start/10002", "Start/11004", "Start/11005", "Start/11006", "Start/11007",
    "End/10001",   "End/10004",   "End/10006",   "End/10008",   "End/10011",
};

// The empty entry covers lines without a frame type, since Blank() turns an absent value into ""
// before the lookup.
const std::set<std::string> FrameTypes{"", "big", "small", "left", "right"};

// Gives callers one value to compare with for absent and blank text. It relies on IsBlank() being
// true for an absent value, because *s is read in the other case.
std::string Blank(const std::optional<std::string>& s) { return ZDialogueSyntax::IsBlank(s) ? "" : *s; }

// Uses the parser that later reads the number, so after a true result ParseInt32() on the same
// text does not throw.
bool IsInt(const std::string& s) {
    try {
        ZDialogueSyntax::ParseInt32(s);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// A loader that fails or finds nothing counts as missing.
template <class T>
bool Loads(const std::string& path) {
    // Callers that need the asset itself ask here first and load it again after a true result,
    // which spares them a handler of their own.
    try {
        return static_cast<bool>(engine::Resources::Load<T>(path));
    } catch (const std::exception&) {
        return false;
    }
}

// Searches depth first, the node before its children. A matching component without fields gives
// null for its node, and the search goes on with the next sibling. The result points into the
// given document, which must outlive it.
const Json* ComponentFields(const Json& node, std::string_view type) {
    if (node.contains("components")) {
        for (const auto& c : node["components"]) {
            if (c.value("type", "") == type) return c.contains("fields") ? &c["fields"] : nullptr;
        }
    }
    if (node.contains("children")) {
        for (const auto& child : node["children"]) {
            if (const Json* f = ComponentFields(child, type)) return f;
        }
    }
    return nullptr;
}

// The node at a "/"-separated path of child names below a template's root node.
bool TemplateHasPath(const Json& root, const std::string& path) {
    const Json* node = &root;
    // The root's own name is not part of the path: "A/B" means a child "A" of the root and a child
    // "B" below that. The walk stops at the first name it cannot find.
    for (auto part : ZDialogueSyntax::Split(path, "/")) {
        const Json* next = nullptr;
        if (node->contains("children")) {
            for (const auto& child : (*node)["children"]) {
                if (child.value("name", "") == part) next = &child;
            }
        }
        if (next == nullptr) return false;
        node = next;
    }
    return true;
}

// The number of children of the first node of that name in a window's template; none while the
// window has no template.
std::optional<std::size_t> ChildCount(const std::string& window, const std::string& node) {
    // No template, no such node and a node without a "children" entry all give no value, not zero,
    // and CheckWindows() then skips its comparison.
    if (!Loads<engine::ObjectTemplate>("UI/" + window)) return std::nullopt;
    auto tpl = engine::Resources::Load<engine::ObjectTemplate>("UI/" + window);
    // A std::function, because the lambda has to call itself by name.
    std::function<const Json*(const Json&)> find = [&](const Json& n) -> const Json* {
        if (!n.is_object()) return nullptr;
        if (n.value("name", "") == node) return &n;
        if (n.contains("children")) {
            for (const auto& child : n["children"]) {
                if (const Json* f = find(child)) return f;
            }
        }
        return nullptr;
    };
    const Json* found = tpl->Document().contains("node") ? find(tpl->Document()["node"]) : nullptr;
    if (found == nullptr || !found->contains("children")) return std::nullopt;
    return (*found)["children"].size();
}

// The set folds repeated links with one number into a single entry, so a link that occurs twice in
// a text needs one command.
std::set<int> LinkIdsInText(const std::string& text) {
    static const std::regex tag(R"(<link=(\d+)>)");
    std::set<int> ids;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), tag); it != std::sregex_iterator(); ++it) {
        ids.insert(std::stoi((*it)[1].str()));
    }
    return ids;
}

}  // namespace

std::string ContentCheck::Where::Text() const {
    return file + "/" + std::to_string(block) + " line " + std::to_string(line);
}

// The folder serves the direct reads of the tables and the listing of the dialogue files. Assets
// and dialogue texts load through engine::Resources, so both must lead to the same content.
ContentCheck::ContentCheck(std::filesystem::path resources, std::filesystem::path scene)
    : resources_(std::move(resources)), scene_(std::move(scene)) {}

std::vector<std::string> ContentCheck::Run() {
    findings_.clear();
    LoadTables();
    LoadScene();
    LoadDialogues();
    // The checks below use tables_ without testing it. Findings of the loaders are still returned.
    if (!tables_) return findings_;
    CheckFixedBlocks();
    CheckTables();

    auto js = std::make_unique<engine::JsEngine>();
    js->RegisterFunction("flagset", [](const std::string&) {});
    // Borrowed from the local owner for the line checks only, and set back to null after the loop
    // so that it does not outlive the engine.
    jsEngine_ = js.get();
    for (const auto& [file, blocks] : files_) {
        for (const auto& [id, lines] : *blocks) {
            // A block has to name its map itself before "obj", "show"; a map changed in an earlier
            // block does not count.
            mapNow_.reset();
            // Labels are gathered from the whole block before its first line is checked, because a
            // "j" may jump forward to a later line. An InnerID of 0 means no label.
            std::vector<std::int32_t> innerIds;
            for (const auto& line : lines) {
                if (line.InnerID != 0) innerIds.push_back(line.InnerID);
            }
            for (std::size_t i = 0; i < lines.size(); ++i) CheckLine({file, id, i}, lines[i], innerIds);
        }
    }
    jsEngine_ = nullptr;
    CheckScene();
    CheckFlow();
    CheckWindows();
    return findings_;
}

void ContentCheck::Find(const std::string& where, const std::string& what) { findings_.push_back(where + ": " + what); }

void ContentCheck::LoadTables() {
    try {
        // The constructor calls back for the files it wants. If a read or a parse throws, the
        // assignment never happens and tables_ stays null, which Run() tests.
        tables_ = std::make_unique<cfg::Tables>([this](const std::string& file) {
            auto path = resources_ / "Configs" / (file + ".json");
            return engine::JsonNode::Parse(engine::Files::ReadAllText(path.string()), "Configs/" + file);
        });
    } catch (const std::exception& e) {
        Find("Configs", std::string("the configuration tables do not load: ") + e.what());
    }
}

void ContentCheck::LoadScene() {
    Json doc;
    try {
        doc = Json::parse(engine::Files::ReadAllText(scene_.string()));
    } catch (const std::exception& e) {
        Find(scene_.filename().string(), std::string("the scene does not parse: ") + e.what());
        return;
    }
    // The scene holds a list of nodes and no single root, so the list is wrapped as the children
    // of a made-up node that ComponentFields() can search in one call.
    Json root{{"children", doc.value("nodes", Json::array())}};
    if (const Json* game = ComponentFields(root, "ZMgrGame")) {
        for (const auto& group : game->value("Dialogues", Json::array())) {
            // A group without a "DataList" still adds an empty entry. Skipping it would shift the
            // index of later groups, and that index plus one is part of their block names.
            groups_.push_back(group.value("DataList", std::vector<std::string>{}));
        }
        inters_ = game->value("DInters", std::vector<std::string>{});
        if (game->contains("Spines")) {
            for (const auto& entry : (*game)["Spines"].value("_keys", Json::array())) {
                // A key whose value is no string is kept too: lookups by key still succeed, and
                // CheckScene() reports the skeleton that does not load.
                spines_[entry.value("_key", "")] = entry["_value"].is_string() ? entry["_value"].get<std::string>() : "";
            }
        }
    } else {
        Find("scene", "no ZMgrGame with editor data");
    }
    if (const Json* preload = ComponentFields(root, "ZPreloadRes")) {
        for (const auto& dir : preload->value("ResDirsRel", std::vector<std::string>{})) preloaded_.insert(dir);
    }
    if (const Json* dialogue = ComponentFields(root, "ZMgrDialogue")) {
        // The reference counts as set only when it is stored as a string; a null or missing entry
        // leaves the flag as it was.
        hasFollowCamera_ = dialogue->contains("CamFollow") && (*dialogue)["CamFollow"].is_string();
    }
}

void ContentCheck::LoadDialogues() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(resources_ / "Dialogues")) {
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    }
    // A directory is listed in no particular order, so sorting keeps the order of load findings
    // the same on every machine.
    std::sort(names.begin(), names.end());
    for (const auto& name : names) {
        const std::string path = "Dialogues/" + name;
        try {
            auto text = engine::Resources::Load<engine::TextAsset>(path);
            // Thrown so that a missing text takes the same way to a finding as a failed
            // conversion.
            if (!text) throw std::runtime_error("no text resource");
            // Reached only after a successful conversion, so a broken file is absent from files_
            // and paths into it are reported as missing blocks.
            files_[name] = moxly::ZMgrDialogue::ConvertFile(text->Text(), path);
        } catch (const std::exception& e) {
            Find(path, std::string("does not load: ") + e.what());
        }
    }
}

// Accepts "File/Block" and "File/Block/Line". For "Start/10002/3" the block must have at least
// four lines, since the third part counts from 0. A part that is no number makes the parser throw
// and the answer false.
bool ContentCheck::BlockExists(const std::string& path) const {
    auto parts = ZDialogueSyntax::Split(path, "/");
    if (parts.size() < 2) return false;
    auto file = files_.find(std::string(parts[0]));
    if (file == files_.end()) return false;
    try {
        auto block = file->second->find(ZDialogueSyntax::ParseInt32(parts[1]));
        // An empty block counts as missing, so a path that passes has at least one line.
        if (block == file->second->end() || block->second.empty()) return false;
        // The main talk screen reads a third part as the line to start at.
        if (parts.size() >= 3) return ZDialogueSyntax::ParseInt32(parts[2]) < static_cast<std::int32_t>(block->second.size());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void ContentCheck::NeedBlock(const std::string& where, const std::string& path) {
    if (!BlockExists(path)) Find(where, "no dialogue block \"" + path + "\"");
}

// The kind picks the loader and is also the word printed in the finding. A kind that no branch
// knows loads nothing and is therefore always reported.
void ContentCheck::NeedAsset(const std::string& where, const std::string& kind, const std::string& path) {
    bool found = false;
    if (kind == "picture") found = Loads<engine::Texture2D>(path);
    else if (kind == "sprite") found = Loads<engine::Sprite>(path);
    else if (kind == "sound") found = Loads<engine::AudioClip>(path);
    else if (kind == "skeleton") found = Loads<engine::SkeletonData>(path);
    else if (kind == "map") found = Loads<engine::ObjectTemplate>(path);
    else if (kind == "atlas sprite") {
        // The first slash parts atlas from sprite: "ItemIcon/Cup" loads "Atlases/ItemIcon" and
        // asks it for "Cup".
        auto slash = path.find('/');
        try {
            auto atlas = engine::Resources::Load<engine::SpriteAtlas>("Atlases/" + path.substr(0, slash));
            found = atlas && atlas->GetSprite(path.substr(slash + 1));
        } catch (const std::exception&) {
            found = false;
        }
    }
    if (!found) Find(where, "no " + kind + " \"" + path + "\"");
}

// An emotion command names no skeleton, so the animation is demanded of all the scene's skeletons.
// One that does not load is passed over here, as CheckScene() reports it once by its path.
void ContentCheck::NeedSkeletonAnimation(const std::string& where, const std::string& animation) {
    for (const auto& [key, path] : spines_) {
        auto skeleton = Loads<engine::SkeletonData>(path) ? engine::Resources::Load<engine::SkeletonData>(path) : nullptr;
        if (skeleton && !skeleton->FindAnimation(animation)) {
            Find(where, "the skeleton \"" + key + "\" has no animation \"" + animation + "\"");
        }
    }
}

void ContentCheck::CheckFixedBlocks() {
    for (const char* path : FixedBlocks) NeedBlock("fixed block", path);
}

void ContentCheck::CheckTables() {
    for (const cfg::Chara* chara : tables_->TbChara.DataList()) {
        const std::string where = "TbChara " + chara->ID;
        NeedAsset(where, "sprite", "HeadIcons/" + chara->Icon);
        // Only the key is looked up; whether the skeleton behind it loads is left to CheckScene().
        if (!spines_.count(chara->Spine)) Find(where, "no skeleton \"" + chara->Spine + "\" in ZMgrGame.Spines");
    }
    for (const cfg::Item* item : tables_->TbItem.DataList()) {
        NeedAsset("TbItem " + std::to_string(item->ID), "atlas sprite", "ItemIcon/" + item->Icon);
    }
    for (const cfg::Product* product : tables_->TbProduct.DataList()) {
        const std::string where = "TbProduct " + std::to_string(product->ID);
        NeedAsset(where, "atlas sprite", "ItemIcon/" + product->Icon);
        NeedAsset(where, "atlas sprite", "ItemIcon/" + product->IconBook);
    }
}

void ContentCheck::CheckScene() {
    // Counts the visits of a prefix over all groups, apart from the group number. If prefix "A"
    // stands in groups 0 and 2, its second visit needs the block "A3/10010" but cards that start
    // with "A2-".
    std::map<std::string, int> visits;
    for (std::size_t g = 0; g < groups_.size(); ++g) {
        for (const auto& prefix : groups_[g]) {
            const std::string where = "ZMgrGame.Dialogues[" + std::to_string(g) + "] " + prefix;
            NeedBlock(where, prefix + std::to_string(g + 1) + "/10010");
            if (!tables_->TbChara.GetOrDefault(prefix)) Find(where, "no TbChara row \"" + prefix + "\"");
            // The spread takes the cards of "<visitor><visit number>-".
            const std::string cards = prefix + std::to_string(++visits[prefix]) + "-";
            bool any = false;
            // rfind() from position 0 tests for a prefix. The dash at its end keeps "A1-" from
            // matching the cards of "A10-".
            for (const cfg::Tarot* card : tables_->TbTarot.DataList()) any = any || card->ID.rfind(cards, 0) == 0;
            if (!any) Find(where, "no tarot card \"" + cards + "...\"");
        }
    }
    for (const auto& inter : inters_) NeedBlock("ZMgrGame.DInters", inter);
    for (const auto& [key, path] : spines_) NeedAsset("ZMgrGame.Spines " + key, "skeleton", path);
    // The two lists run in parallel: CheckGame() adds to both for each emotion, so one index gives
    // the animation and its place.
    for (std::size_t i = 0; i < emotions_.size(); ++i) NeedSkeletonAnimation(emotionWhere_[i], emotions_[i]);
    // Sounds and the item atlas are looked up in the caches that the preloader fills.
    if (!preloaded_.count("Audio")) Find("ZPreloadRes.ResDirsRel", "the folder \"Audio\" is not preloaded: no sound plays");
    if (!preloaded_.count("Atlases")) Find("ZPreloadRes.ResDirsRel", "the folder \"Atlases\" is not preloaded: no item icon shows");
    // The big-portrait window stays held by "tips", "show" until the tip runs "dmain", "continue".
    for (const auto& [where, path] : tipsShown_) {
        // NeedBlock() has reported this path already, and the at() calls below would throw for it.
        if (!BlockExists(path)) continue;
        auto parts = ZDialogueSyntax::Split(path, "/");
        bool releases = false;
        // The whole block is searched, whatever line the path starts at, but jumps out of it are
        // not followed.
        for (const auto& line : files_.at(std::string(parts[0]))->at(ZDialogueSyntax::ParseInt32(parts[1]))) {
            try {
                for (const auto& code : moxly::ZConfigDialogueCode::ReadCodes(line.Codes)) {
                    releases = releases || (code.Params.size() >= 2 && code.Params[0] == "dmain" && code.Params[1] == "continue");
                }
            } catch (const std::exception&) {
                // reported with the line
            }
        }
        if (!releases) Find(where, "the tip \"" + path + "\" never runs \"dmain\", \"continue\": the window stays held");
    }
    for (const auto& where : pensures_) {
        auto file = where.substr(0, where.find('/'));
        if (!productFiles_.count(file)) Find(where, "\"pensure\" with no product asked for in " + file);
    }
}

void ContentCheck::CheckLine(const Where& at, const moxly::ZConfigDialogue& line, const std::vector<std::int32_t>& innerIds) {
    const std::string where = at.Text();
    // The dereference in the message needs no test: a type unknown to the set is not "", so the
    // optional holds a value.
    if (!FrameTypes.count(Blank(line.FrameType))) Find(where, "unknown frame type \"" + *line.FrameType + "\"");
    if (!Blank(line.Icon).empty()) NeedAsset(where, "sprite", "HeadIcons/" + *line.Icon);
    std::vector<moxly::ZConfigDialogueCode> codes;
    try {
        codes = moxly::ZConfigDialogueCode::ReadCodes(line.Codes);
    } catch (const std::exception& e) {
        Find(where, std::string("the commands do not parse: ") + e.what());
        // With no command list the links cannot be judged either, so the line ends here with one
        // finding.
        return;
    }
    for (const auto& code : codes) {
        static const std::set<std::string> framework{"sound", "bgm", "bg", "delay", "js", "j", "cam"};
        // These commands are told apart by name. What is left goes to CheckGame(), which looks at
        // the parameters alone.
        if (framework.count(code.Name)) {
            CheckFramework(at, code, innerIds);
        } else {
            CheckGame(at, code);
        }
    }
    CheckLinks(at, line, codes);
}

void ContentCheck::CheckFramework(const Where& at, const moxly::ZConfigDialogueCode& code, const std::vector<std::int32_t>& innerIds) {
    const std::string where = at.Text() + " \"" + code.Name + "\"";
    const auto& p = code.Params;
    // Reports the shortage itself, so callers just stop on false and may read up to parameter n -
    // 1 on true.
    auto need = [&](std::size_t n) {
        if (p.size() >= n) return true;
        Find(where, "needs " + std::to_string(n) + " parameters");
        return false;
    };
    if (code.Name == "sound") {
        if (!need(1)) return;
        if (p[0] != "play" && p[0] != "stop") return Find(where, "\"" + p[0] + "\" does nothing");
        if (need(2)) NeedAsset(where, "sound", "Audio/" + p[1]);
    } else if (code.Name == "bgm") {
        if (need(1)) NeedAsset(where, "sound", "Audio/" + p[0]);
    } else if (code.Name == "bg") {
        if (need(1)) NeedAsset(where, "picture", "Imgs/BG/" + p[0]);
    } else if (code.Name == "delay") {
        if (!need(1)) return;
        try {
            ZDialogueSyntax::ParseNumber(p[0]);
        } catch (const std::exception&) {
            Find(where, "\"" + p[0] + "\" is no number of seconds");
        }
    } else if (code.Name == "js" || code.Name == "j") {
        if (!need(1)) return;
        // The scripts really run, in the order of files, blocks and lines, and share one engine,
        // so what one script sets up is there for the next. For "j" the second parameter is
        // evaluated as a condition, but its result is not used.
        try {
            if (code.Name == "js") {
                jsEngine_->Execute(p[0]);
            } else if (p.size() >= 2) {
                jsEngine_->EvaluateBoolean(p[1]);
            }
        } catch (const std::exception& e) {
            Find(where, std::string("the script fails: ") + e.what());
        }
        if (code.Name != "j") return;
        if (IsInt(p[0])) {
            auto n = ZDialogueSyntax::ParseInt32(p[0]);
            // A number from 1 to 999 must be the label of a line in this block: "12" needs a line
            // with InnerID 12. 0 and numbers from 1000 up are let through without a search. A
            // target that is no number is taken as a block path instead.
            if (n != 0 && n < 1000 && std::find(innerIds.begin(), innerIds.end(), n) == innerIds.end()) {
                Find(where, "no line labelled " + p[0] + " in this block");
            }
        } else {
            NeedBlock(where, p[0]);
        }
    } else if (code.Name == "cam") {
        if (!need(1)) return;
        if (p[0] != "change") return Find(where, "\"" + p[0] + "\" does nothing");
        if (!need(2)) return;
        if (p[1] != "follow") return Find(where, "the scene stores no camera point \"" + p[1] + "\"");
        if (!hasFollowCamera_) Find(where, "the scene sets no follow camera (ZMgrDialogue.CamFollow)");
    }
}

// The commands as the game's handler tells them apart: by their parameters, never their name.
void ContentCheck::CheckGame(const Where& at, const moxly::ZConfigDialogueCode& code) {
    const std::string where = at.Text() + " \"" + (code.Params.empty() ? std::string() : code.Params[0]) + "\"";
    const auto& p = code.Params;
    // A missing position matches no value.
    auto param = [&](std::size_t i) -> std::string { return i < p.size() ? p[i] : std::string("\x01"); };
    auto need = [&](std::size_t n) {
        if (p.size() >= n) return true;
        Find(where, "needs " + std::to_string(n) + " parameters");
        return false;
    };
    // A missing parameter and one that is no number give the same finding. Callers that go on to
    // parse the value rely on the true result.
    auto needInt = [&](std::size_t i) {
        if (i < p.size() && IsInt(p[i])) return true;
        Find(where, "parameter " + std::to_string(i) + " is no integer");
        return false;
    };
    // A command without parameters gets the value that matches nothing and falls through to the
    // last branch, where it is reported.
    const std::string c = param(0);
    if (c == "win") {
        const std::string how = param(1), win = param(2);
        if (how == "show" && (win == "Main" || win == "Title" || win == "Identification")) return;
        if (how == "show" && win == "DMain") {
            if (!need(4)) return;
            if (p[3] == "inter") {
                // "inter" names no block, so only an empty list is a fault here; the blocks in the
                // list are checked with the scene.
                if (inters_.empty()) Find(where, "an interlude with no ZMgrGame.DInters");
            } else {
                NeedBlock(where, p[3]);
            }
            return;
        }
        if (how == "show" && win == "Ending") {
            if (need(4)) NeedBlock(where, p[3]);
            return;
        }
        if (how == "hide" && (win == "Ending" || win == "EndTalk")) return;
        Find(where, "no window \"" + how + "\" \"" + win + "\" in the game's commands");
    } else if (c == "map" && param(1) == "change") {
        if (!need(3)) return;
        NeedAsset(where, "map", "Maps/" + p[2]);
        // Set even when the map does not load. A later "obj", "show" then finds no template and
        // stays silent, so a missing map is reported once for its change and not again for its
        // objects.
        mapNow_ = p[2];
    } else if (c == "obj" && param(1) == "show") {
        if (!need(3)) return;
        if (!mapNow_) return Find(where, "no \"map\", \"change\" before it in this block names the map");
        auto tpl = Loads<engine::ObjectTemplate>("Maps/" + *mapNow_) ? engine::Resources::Load<engine::ObjectTemplate>("Maps/" + *mapNow_) : nullptr;
        if (tpl && !TemplateHasPath(tpl->Document().value("node", Json::object()), p[2])) {
            Find(where, "no object \"" + p[2] + "\" in the map " + *mapNow_);
        }
    } else if (c == "spine") {
        const std::string how = param(1);
        if (how == "hide") return;
        if (how == "show") {
            if (!need(4)) return;
            auto it = spines_.find(p[2]);
            if (it == spines_.end()) return Find(where, "no skeleton \"" + p[2] + "\" in ZMgrGame.Spines");
            auto skeleton = Loads<engine::SkeletonData>(it->second) ? engine::Resources::Load<engine::SkeletonData>(it->second) : nullptr;
            if (skeleton && !skeleton->FindAnimation(p[3])) Find(where, "the skeleton \"" + p[2] + "\" has no animation \"" + p[3] + "\"");
        } else if (how == "emotion") {
            if (!need(3)) return;
            // Put aside with its place, because the command does not say which skeleton it is for.
            emotions_.push_back(p[2]);
            emotionWhere_.push_back(where);
        } else {
            Find(where, "\"spine\", \"" + how + "\" does nothing");
        }
    } else if (c == "hp" && param(1) == "change") {
        needInt(2);
    } else if (c == "chara") {
        if (need(2) && !tables_->TbChara.GetOrDefault(p[1])) Find(where, "no TbChara row \"" + p[1] + "\"");
    } else if (c == "clue") {
        if (need(2) && !tables_->TbClue.GetOrDefault(p[1])) Find(where, "no TbClue row \"" + p[1] + "\"");
    } else if (c == "keyword") {
        needInt(1);
    } else if (c == "product") {
        if (!needInt(1) || !need(3)) return;
        // The integer test above comes first, as ParseInt32() would throw on other text.
        const cfg::Product* product = tables_->TbProduct.GetOrDefault(ZDialogueSyntax::ParseInt32(p[1]));
        if (!product) return Find(where, "no TbProduct row " + p[1]);
        if (product->Materials.size() < 2) Find(where, "the product " + p[1] + " has fewer than two materials");
        // Remembered by file for the "pensure" check in CheckScene(). A product without a table
        // row returns earlier and does not count.
        productFiles_.insert(at.file);
    } else if (c == "link") {
        if (needInt(1) && need(3)) NeedBlock(where, p[2]);
    } else if (c == "pensure") {
        pensures_.push_back(where);
    } else if (c == "phone" || c == "linkhide" || c == "linkshow" || c == "shake" || c == "random") {
        // These are known commands, and of them only "phone" needs a second parameter. Whether the
        // window can carry them out is decided in CheckFlow().
        if (c == "phone") need(2);
    } else if (c == "tips" && param(1) == "show") {
        if (!need(3)) return;
        NeedBlock(where, p[2]);
        // Whether the tip lets the window go again is judged in CheckScene(), once all lines are
        // read.
        tipsShown_.emplace_back(where, p[2]);
    } else if ((c == "tips" && param(1) == "hide") || (c == "dmain" && param(1) == "continue")) {
        return;
    } else if (c == "endcg") {
        if (need(2)) NeedAsset(where, "picture", "EndCG/" + p[1]);
    } else {
        Find(where, "matches no game command and does nothing");
    }
}

// A line with links waits on the main talk screen until one is chosen: every link in its text
// needs its command, and commands without a clickable text would hold the talk for good.
void ContentCheck::CheckLinks(const Where& at, const moxly::ZConfigDialogue& line, const std::vector<moxly::ZConfigDialogueCode>& codes) {
    const std::string text = Blank(line.Content);
    std::set<int> commanded;
    for (const auto& code : codes) {
        // A link number that is no integer is left out here, since CheckGame() has reported it.
        if (code.Params.size() >= 2 && code.Params[0] == "link" && IsInt(code.Params[1])) {
            commanded.insert(ZDialogueSyntax::ParseInt32(code.Params[1]));
        }
    }
    // Without a closing link tag the text counts as having no links, even when opening tags are
    // present.
    const std::set<int> shown = text.find("</link>") == std::string::npos ? std::set<int>{} : LinkIdsInText(text);
    // The sets are compared both ways. With links 1 and 2 in the text and commands for 2 and 3,
    // link 1 lacks its command and command 3 lacks its link.
    for (int id : shown) {
        if (!commanded.count(id)) Find(at.Text(), "the link " + std::to_string(id) + " has no \"link\" command");
    }
    for (int id : commanded) {
        if (!shown.count(id)) Find(at.Text(), "\"link\" " + std::to_string(id) + " has no link in the text");
    }
}

// The screens show table rows in fixed places: the spread takes every card of a visit, the
// bench shows one material per cell and the book twelve products on its two pages.
void ContentCheck::CheckWindows() {
    if (auto spread = ChildCount("ZUIWinTarot", "TransCards")) {
        std::map<std::string, int> visits;
        for (std::size_t g = 0; g < groups_.size(); ++g) {
            for (const auto& prefix : groups_[g]) {
                const std::string cards = prefix + std::to_string(++visits[prefix]) + "-";
                std::size_t n = 0;
                for (const cfg::Tarot* card : tables_->TbTarot.DataList()) n += card->ID.rfind(cards, 0) == 0 ? 1 : 0;
                // A visit with no cards at all has its finding from CheckScene(), so only a wrong
                // number above zero is reported here.
                if (n != 0 && n != *spread) {
                    Find("ZMgrGame.Dialogues[" + std::to_string(g) + "] " + prefix,
                         "the spread holds " + std::to_string(*spread) + " cards, the visit \"" + cards + "\" has " + std::to_string(n));
                }
            }
        }
    }
    if (auto cells = ChildCount("ZUIWinMake", "RTransCellList")) {
        const auto& items = tables_->TbItem.DataList();
        // Starts at the first item beyond the last cell: with 8 cells and 10 items, those at index
        // 8 and 9 are reported.
        for (std::size_t i = *cells; i < items.size(); ++i) {
            Find("TbItem " + std::to_string(items[i]->ID), "no bench cell shows it (" + std::to_string(*cells) + " cells)");
        }
    }
    const auto& products = tables_->TbProduct.DataList();
    // Index 12 is the thirteenth product, the first that finds no place.
    for (std::size_t i = 12; i < products.size(); ++i) {
        Find("TbProduct " + std::to_string(products[i]->ID), "the book's two pages show only twelve products");
    }
}

// Follows the story from where the code opens it, block by block, as the windows play it:
// which window runs a line decides what its commands can do there.
void ContentCheck::CheckFlow() {
    // The values index the names array below, so both must keep the same order.
    enum class Win { Phone, DMain, Main, Tips, EndTalk };
    static const char* const names[] = {"the phone", "the big-portrait window", "the talk screen", "the tips window", "the end talk"};
    struct Visit {
        std::string path;
        Win win;
    };
    std::deque<Visit> todo{{"Start/10001", Win::Phone}, {"Start/10002", Win::DMain}, {"End/10001", Win::DMain},
                           {"End/10004", Win::DMain}};
    for (const auto& inter : inters_) todo.push_back({inter, Win::DMain});
    // The window and the start line belong to the key because a block may work in one window and
    // fail in another. The set also ends the walk when blocks jump in a circle.
    std::set<std::tuple<std::string, std::int32_t, std::size_t, Win>> seen;
    std::set<std::string> played;  // "File/Block"

    while (!todo.empty()) {
        Visit v = todo.front();
        todo.pop_front();
        if (!BlockExists(v.path)) continue;  // reported where it is named
        // BlockExists() has parsed the same parts, so the conversions and at() calls that follow
        // find what they ask for.
        auto parts = ZDialogueSyntax::Split(v.path, "/");
        const std::string file(parts[0]);
        const std::int32_t id = ZDialogueSyntax::ParseInt32(parts[1]);
        const std::size_t first = parts.size() >= 3 ? static_cast<std::size_t>(ZDialogueSyntax::ParseInt32(parts[2])) : 0;
        if (!seen.insert({file, id, first, v.win}).second) continue;
        // Window and start line are dropped here: a block entered halfway counts as played in the
        // last check.
        played.insert(file + "/" + std::to_string(id));
        const auto& lines = files_.at(file)->at(id);
        // The window playing at the moment. Once it changes to the talk screen it stays so for the
        // rest of the block, and jumps or links from there pass it on to the block they open.
        Win win = v.win;
        for (std::size_t i = first; i < lines.size(); ++i) {
            const auto& line = lines[i];
            const std::string frame = Blank(line.FrameType);
            // The big-portrait window hands every other frame type to the talk screen.
            if (win == Win::DMain && frame != "" && frame != "big") win = Win::Main;
            const std::string where = Where{file, id, i}.Text();
            // Captures win by reference, so a finding names the window as it is at this line and
            // not as the block began.
            auto in = [&](Win w, const std::string& what) {
                if (win != w) Find(where, what + " in " + names[static_cast<int>(win)]);
            };
            if (Blank(line.Content).find("</link>") != std::string::npos) in(Win::Main, "links cannot be chosen");
            std::vector<moxly::ZConfigDialogueCode> codes;
            try {
                codes = moxly::ZConfigDialogueCode::ReadCodes(line.Codes);
            } catch (const std::exception&) {
                continue;  // reported with the line
            }
            for (const auto& code : codes) {
                const auto& p = code.Params;
                auto param = [&](std::size_t k) { return k < p.size() ? p[k] : std::string(); };
                if (code.Name == "j") {
                    // The condition is not evaluated: the target is queued and the walk goes on
                    // with the next line, which covers both outcomes. A jump to a number stays in
                    // this block and needs no entry.
                    if (!p.empty() && !IsInt(p[0])) todo.push_back({p[0], win});
                    continue;
                }
                if (code.Name == "sound" || code.Name == "bgm" || code.Name == "bg" || code.Name == "delay" ||
                    code.Name == "js" || code.Name == "cam") {
                    continue;
                }
                const std::string c = param(0);
                if (c == "phone") in(Win::Phone, "\"phone\" fails");
                if (c == "shake") in(Win::DMain, "\"shake\" finds no frame to shake");
                if (c == "pensure") in(Win::Main, "\"pensure\" is never released");
                if (c == "link") {
                    // The chosen block plays in the window that showed the link, while the two
                    // fixed blocks go to the tips window.
                    todo.push_back({param(2), win});
                    todo.push_back({"Start/11005", Win::Tips});
                    todo.push_back({"Start/11006", Win::Tips});
                }
                if (c == "product") todo.push_back({"Start/11004", Win::Tips});
                if (c == "hp") todo.push_back({"End/10011", win});
                if (c == "tips" && param(1) == "show") {
                    in(Win::DMain, "\"tips\", \"show\" is never released");
                    todo.push_back({param(2), Win::Tips});
                }
                if (c == "random") {
                    // The choice is made while playing, so the blocks of all visitors in all
                    // groups are queued as possible.
                    for (std::size_t g = 0; g < groups_.size(); ++g) {
                        for (const auto& prefix : groups_[g]) todo.push_back({prefix + std::to_string(g + 1) + "/10010", win});
                    }
                    todo.push_back({"End/10008", win});
                }
                if (c == "win" && param(1) == "show") {
                    if (param(2) == "DMain" && param(3) == "inter") {
                        // These were queued at the start and seen drops the repeats; what this
                        // branch adds is the tip.
                        for (const auto& inter : inters_) todo.push_back({inter, Win::DMain});
                        todo.push_back({"Start/11007", Win::Tips});
                    } else if (param(2) == "DMain") {
                        todo.push_back({param(3), Win::DMain});
                    } else if (param(2) == "Ending") {
                        // One path, "End/10006", plays in the end talk, where frame types never
                        // change the window; other endings begin in the big-portrait window.
                        todo.push_back({param(3), param(3) == "End/10006" ? Win::EndTalk : Win::DMain});
                    }
                }
            }
        }
    }
    // Every block of a file the story plays is played somewhere.
    for (const auto& [file, blocks] : files_) {
        bool reached = false;
        for (const auto& [id, lines] : *blocks) reached = reached || played.count(file + "/" + std::to_string(id));
        // A file with no played block at all is left out, so a dialogue file that the story does
        // not use gives no findings here.
        if (!reached) continue;
        for (const auto& [id, lines] : *blocks) {
            const std::string path = file + "/" + std::to_string(id);
            if (!played.count(path)) Find(path, "no road of the story plays this block");
        }
    }
}

}  // namespace game_test
