/*
 * Exposes a string list to the field visitor under the key "DataList".
 */
#include "game/ZListStr.h"

#include "engine/serial/FieldVisitor.h"

namespace game {

void ZListStr::Fields(engine::FieldVisitor& v) { v.Field("DataList", DataList); }

}  // namespace game
