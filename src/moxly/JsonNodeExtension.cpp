/*
 * Builds the error text for a record read from an unsuitable node, dumping the node's content
 * unless it is missing, and throws RecordFormatError.
 */
#include "moxly/JsonNodeExtension.h"

namespace moxly {

void JsonNodeExtension::ThrowNotAnObject(const engine::JsonNode& jnode, const std::string& property) {
    std::string what = "cannot read property \"";
    what.append(property).append("\" of a record from ").append(engine::JsonNode::KindName(jnode.GetKind()));
    if (!jnode.IsMissing()) what.append(1, ' ').append(jnode.Dump());
    throw engine::RecordFormatError(what);
}

}  // namespace moxly
