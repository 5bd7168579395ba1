#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/tween/Tween.h"
#include "moxly/data/ZConfigDialogue.h"
#include "moxly/data/ZConfigDialogueCode.h"

namespace moxly {

// Block id to the block's lines in playing order: one whole dialogue file.
using ZDialogueBlocks = std::map<std::int32_t, std::vector<ZConfigDialogue>>;

// The running state of one dialogue window. The window makes a new one at every activation
// and shares it with the loads it starts, so a load that ends late writes to the state it
// was started for.
class ZDataDialogue {
public:
    // The file whose blocks DFileBlocks holds; the file is loaded again when DFile differs.
    std::optional<std::string> DFileOld;
    std::optional<std::string> DFile;
    std::int32_t DID = -1;
    // Line position in the block; negative: the block has not begun.
    std::int32_t DIndex = 0;
    // Pending jump: none or blank is the next line, else a block path or a line selector.
    std::optional<std::string> DNextInfo;
    std::int32_t DContentRealLen = 0;
    std::int32_t DContentIndex = 0;
    // Commands of the current line not run yet, by position; each list in text order.
    std::map<std::int32_t, std::vector<ZConfigDialogueCode>> DCodes;
    // Commands that came due while the line was held, in the order they came due.
    std::vector<ZConfigDialogueCode> DCodesLater;
    bool DCodeWaiting = false;
    // Tweens and timers started by the commands of the current line (and of earlier lines
    // while they run); finished ones are dropped when a line is finished.
    std::vector<engine::Tween> DTweens;
    // Held shared: a window keeps the file alive while it shows one of its lines.
    std::shared_ptr<ZDialogueBlocks> DFileBlocks;

    // Applies a block path "File/123[/...]": DFile from part 0, then DID and DIndex. Throws
    // std::out_of_range without a "/" and std::invalid_argument (std::out_of_range on
    // overflow) for a block id that is not an integer; DFile is set by then, DID and DIndex
    // keep their values. An absent path throws engine::NullReferenceError.
    void BlockSet(const std::optional<std::string>& fileAndBlockID, std::int32_t dIndex = -1);

    // The line at DIndex of block DID, or null.
    ZConfigDialogue* DLineNow() const;
};

}  // namespace moxly
