#pragma once

#include <cstddef>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/JsonEvents.h"
#include "engine/json/JsonNode.h"
#include "moxly/RecordPropertyList.h"
#include "moxly/data/ZDataDialogue.h"

namespace moxly {

// Reads a dialogue file's text straight from the parser's values into blocks of line
// records, without building a tree first: the results, errors and messages are those of
// reading the parsed tree (a fault in the JSON itself comes first, wherever it is; then the
// first fault in file order), at a fraction of the time and memory.
class ZDialogueFileReader final : public engine::JsonEvents {
public:
    // Throws as ZMgrDialogue::ConvertFile says.
    static std::shared_ptr<ZDialogueBlocks> Read(std::string_view text, std::string_view source);

    void Null() override;
    void Boolean(bool value) override;
    void Integer(std::int64_t value) override;
    void Unsigned(std::uint64_t value) override;
    void Float(double value) override;
    void String(std::string& value) override;
    void StartObject() override;
    void Key(std::string& name) override;
    void EndObject() override;
    void StartArray() override;
    void EndArray() override;

private:
    using Kind = engine::JsonNode::Kind;

    explicit ZDialogueFileReader(std::string_view source);

    // Levels: 0 the root value, 1 a block in the root object, 2 a line in a block, 3 a member
    // of a line. Values that cannot matter (inside a member, a block or line of the wrong
    // kind) are skipped; after the first fault everything is.
    bool Skipping() const { return failure_ || skip_ > 0; }
    void Scalar(engine::Json value);
    void Container(Kind kind);
    void WrongRoot(Kind kind);
    void WrongBlock(Kind kind);
    void Member(engine::Json value);
    void FinishLine();
    void FinishBlock();
    void Fail(std::exception_ptr e);

    std::string source_;
    const RecordPropertyList<ZConfigDialogue>& props_;
    std::shared_ptr<ZDialogueBlocks> blocks_;
    std::exception_ptr failure_;
    int level_ = 0;
    int skip_ = 0;
    std::string blockKey_;
    std::vector<ZConfigDialogue> lines_;  // the block being read; reused
    int member_ = -1;                     // property of the member being read, or none
    std::vector<engine::Json> values_;    // the line's members by property, while present[i]
    std::vector<char> present_;
};

}  // namespace moxly
