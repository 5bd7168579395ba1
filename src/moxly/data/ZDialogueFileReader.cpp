/*
 * Builds the blocks of a dialogue file while the JSON parser reports its values. Containers raise
 * level_ from root to block to line, and the end events lower it again. A line's members collect
 * in values_ and present_ until FinishLine converts them, and FinishBlock stores the lines under
 * the parsed block key. A fault in the content is kept rather than thrown, and Read rethrows it
 * once the parser is done.
 */
#include "moxly/data/ZDialogueFileReader.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "moxly/JsonNodeExtension.h"
#include "moxly/data/ZDialogueSyntax.h"

namespace moxly {

using engine::Json;
using engine::JsonNode;

// One slot per property, in the order of props_.Items(), so the index that Key puts in member_
// fits values_ and present_ alike.
ZDialogueFileReader::ZDialogueFileReader(std::string_view source)
    : source_(source),
      props_(RecordPropertyList<ZConfigDialogue>::Of()),
      blocks_(std::make_shared<ZDialogueBlocks>()),
      values_(props_.Items().size()),
      present_(props_.Items().size(), 0) {}

std::shared_ptr<ZDialogueBlocks> ZDialogueFileReader::Read(std::string_view text, std::string_view source) {
    ZDialogueFileReader reader(source);
    JsonNode::ParseEvents(text, reader, source);
    if (reader.failure_) std::rethrow_exception(reader.failure_);
    return std::move(reader.blocks_);
}

void ZDialogueFileReader::Fail(std::exception_ptr e) {
    // The first fault stays; Skipping ignores the events after it.
    if (!failure_) failure_ = std::move(e);
}

void ZDialogueFileReader::WrongRoot(Kind kind) {
    Fail(std::make_exception_ptr(std::runtime_error(source_ + ": a dialogue file is a JSON object of blocks, not " +
                                                    JsonNode::KindName(kind))));
}

void ZDialogueFileReader::WrongBlock(Kind kind) {
    Fail(std::make_exception_ptr(std::runtime_error(source_ + ": block \"" + blockKey_ + "\" is " +
                                                    JsonNode::KindName(kind) + ", not an array of lines")));
}

void ZDialogueFileReader::Null() { Scalar(nullptr); }
void ZDialogueFileReader::Boolean(bool value) { Scalar(value); }
void ZDialogueFileReader::Integer(std::int64_t value) { Scalar(value); }
void ZDialogueFileReader::Unsigned(std::uint64_t value) { Scalar(value); }
void ZDialogueFileReader::Float(double value) { Scalar(value); }

void ZDialogueFileReader::String(std::string& value) {
    if (Skipping()) return;
    if (level_ == 3) {
        if (member_ < 0) return;
        // Swapped, not moved: the parser keeps a buffer that has grown already.
        Json& slot = values_[static_cast<std::size_t>(member_)];
        // get_ref needs a slot that already holds a string, and an earlier line may have left
        // another kind there.
        if (!slot.is_string()) slot = std::string();
        slot.get_ref<std::string&>().swap(value);
        present_[static_cast<std::size_t>(member_)] = 1;
        return;
    }
    Scalar(std::move(value));
}

void ZDialogueFileReader::Scalar(Json value) {
    if (Skipping()) return;
    switch (level_) {
        case 0: WrongRoot(JsonNode::View(value).GetKind()); break;
        case 1: WrongBlock(JsonNode::View(value).GetKind()); break;
        case 2:
            // Not a line: the record reader's own refusal, message included.
            try {
                lines_.push_back(JsonNodeExtension::Deserialize<ZConfigDialogue>(JsonNode::View(value), &props_));
            } catch (...) {
                Fail(std::current_exception());
            }
            break;
        default: Member(std::move(value)); break;
    }
}

void ZDialogueFileReader::Member(Json value) {
    // The key matched no property, so its value is dropped.
    if (member_ < 0) return;
    // A key given twice in a line overwrites its slot, so the last value counts.
    values_[static_cast<std::size_t>(member_)] = std::move(value);
    present_[static_cast<std::size_t>(member_)] = 1;
}

void ZDialogueFileReader::Container(Kind kind) {
    switch (level_) {
        case 0:
            if (kind == Kind::Object) level_ = 1;
            else WrongRoot(kind);
            return;
        case 1:
            if (kind == Kind::Array) {
                lines_.clear();
                level_ = 2;
                return;
            }
            WrongBlock(kind);
            return;
        case 2:
            if (kind == Kind::Object) {
                level_ = 3;
                return;
            }
            // An array reads like an object without members; what it holds cannot matter.
            FinishLine();
            // Counts the array itself; its EndArray takes this back while level_ stays 2.
            ++skip_;
            return;
        default:
            // Only the kind of a nested member's value counts (it reads as 0, false, empty).
            Member(Json(kind == Kind::Object ? Json::value_t::object : Json::value_t::array));
            // Everything up to the matching end event is skipped with level_ still 3: for "Name":
            // {"a": [1]} skip_ goes 1, 2, 1, 0.
            ++skip_;
            return;
    }
}

void ZDialogueFileReader::StartObject() {
    if (Skipping()) {
        ++skip_;
        return;
    }
    Container(Kind::Object);
}

void ZDialogueFileReader::StartArray() {
    if (Skipping()) {
        ++skip_;
        return;
    }
    Container(Kind::Array);
}

void ZDialogueFileReader::Key(std::string& name) {
    if (Skipping()) return;
    if (level_ == 1) {
        blockKey_.swap(name);
        return;
    }
    // Reset first, or the value of an unknown key would land in the previous member's slot.
    member_ = -1;
    const auto& items = props_.Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i]->Name == name) {
            member_ = static_cast<int>(i);
            return;
        }
    }
}

void ZDialogueFileReader::EndObject() {
    if (Skipping()) {
        // After a fault, end events still arrive for containers opened before it, which skip_
        // never counted, so it must not go below zero.
        if (skip_ > 0) --skip_;
        return;
    }
    if (level_ == 3) {
        FinishLine();
        level_ = 2;
    } else {
        level_ = 0;
    }
}

void ZDialogueFileReader::EndArray() {
    if (Skipping()) {
        if (skip_ > 0) --skip_;
        return;
    }
    // Only blocks are entered as arrays; those in place of a line or member are skipped. An end
    // that gets here therefore closes a block.
    FinishBlock();
    level_ = 1;
}

void ZDialogueFileReader::FinishLine() {
    try {
        ZConfigDialogue line{};
        const auto& items = props_.Items();
        for (std::size_t i = 0; i < items.size(); ++i) {
            const auto* p = items[i];
            if (!p->Writable || !p->Convert) continue;
            // The converter also runs for an absent member, with a default node, because the slot
            // may still hold an earlier line's value.
            p->Convert(line, present_[i] ? JsonNode::View(values_[i]) : JsonNode());
        }
        lines_.push_back(std::move(line));
    } catch (...) {
        Fail(std::current_exception());
    }
    // Only the marks are cleared. The old values stay so that their string buffers can be reused,
    // which is why present_ must be asked before values_ is read.
    std::fill(present_.begin(), present_.end(), 0);
}

void ZDialogueFileReader::FinishBlock() {
    try {
        std::int32_t id = 0;
        try {
            // The key is parsed only when the block ends, so a fault in one of its lines is
            // reported before a bad or repeated id.
            id = ZDialogueSyntax::ParseInt32(blockKey_);
        } catch (const std::exception& e) {
            throw std::runtime_error(source_ + ": block id " + e.what());
        }
        // Exactly as long as the block: the reused buffer keeps its spare room.
        std::vector<ZConfigDialogue> lines(std::make_move_iterator(lines_.begin()), std::make_move_iterator(lines_.end()));
        lines_.clear();
        // Ids are compared as numbers, so the keys "7" and "07" clash.
        if (!blocks_->emplace(id, std::move(lines)).second) {
            throw std::runtime_error(source_ + ": block id " + std::to_string(id) + " appears twice");
        }
    } catch (...) {
        Fail(std::current_exception());
    }
}

}  // namespace moxly
