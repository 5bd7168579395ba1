/*
 * Ties the JSON member names of a dialogue line to the record's fields; ZDialogueFileReader
 * compares keys with these names exactly, so renaming one here leaves that member of existing
 * files unread.
 */
#include "moxly/data/ZConfigDialogue.h"

#include "engine/json/RecordFields.h"

namespace moxly {

void ZConfigDialogue::Describe(engine::RecordFields<ZConfigDialogue>& f) {
    f.Field("BlockID", &ZConfigDialogue::BlockID)
        .Field("Index", &ZConfigDialogue::Index)
        .Field("Name", &ZConfigDialogue::Name)
        .Field("FrameType", &ZConfigDialogue::FrameType)
        .Field("Icon", &ZConfigDialogue::Icon)
        .Field("Content", &ZConfigDialogue::Content)
        .Field("Voice", &ZConfigDialogue::Voice)
        .Field("Codes", &ZConfigDialogue::Codes)
        .Field("InnerID", &ZConfigDialogue::InnerID);
}

}  // namespace moxly
