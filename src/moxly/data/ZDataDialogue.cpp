/*
 * Points a dialogue window's state at a block and looks up the line it stands on. BlockSet changes
 * only the names and numbers; DLineNow reads them against the loaded DFileBlocks.
 */
#include "moxly/data/ZDataDialogue.h"

#include <stdexcept>

#include "engine/core/NullReferenceError.h"
#include "moxly/data/ZDialogueSyntax.h"

namespace moxly {

void ZDataDialogue::BlockSet(const std::optional<std::string>& fileAndBlockID, std::int32_t dIndex) {
    if (!fileAndBlockID) throw engine::NullReferenceError("no block path to apply");
    auto parts = ZDialogueSyntax::Split(*fileAndBlockID, "/");
    DFile = std::string(parts[0]);
    if (parts.size() < 2) throw std::out_of_range("block path \"" + *fileAndBlockID + "\" has no block id");
    DID = ZDialogueSyntax::ParseInt32(parts[1]);
    DIndex = dIndex;
}

ZConfigDialogue* ZDataDialogue::DLineNow() const {
    if (!DFileBlocks) return nullptr;
    auto it = DFileBlocks->find(DID);
    if (it == DFileBlocks->end()) return nullptr;
    if (DIndex < 0 || static_cast<std::size_t>(DIndex) >= it->second.size()) return nullptr;
    // Points into the shared blocks, so it is valid only while they live and the block's vector is
    // unchanged.
    return &it->second[static_cast<std::size_t>(DIndex)];
}

}  // namespace moxly
