#include "moxly/JsonNodeExtension.h"

namespace moxly {

void JsonNodeExtension::ThrowNotAnObject(const engine::JsonNode& jnode, const std::string& property) {
    throw engine::RecordFormatError(std::string("cannot read property \"") + property + "\" of a record from " +
                                    engine::JsonNode::KindName(jnode.GetKind()) + " " + jnode.Dump());
}

}  // namespace moxly
