#pragma once

#include <nlohmann/json.hpp>

#include "engine/assets/Asset.h"

namespace engine {

// An object template file: the stored form of one node tree, cloned by SceneFile::Instantiate.
class ObjectTemplate : public Asset {
public:
    ObjectTemplate() = default;
    // `document` is the whole template file; `source` names it in error messages.
    ObjectTemplate(nlohmann::ordered_json document, std::string source)
        : document_(std::move(document)), source_(std::move(source)) {}

    AssetKind Kind() const override { return AssetKind::ObjectTemplate; }
    const nlohmann::ordered_json& Document() const { return document_; }
    const std::string& Source() const { return source_; }

private:
    nlohmann::ordered_json document_;
    std::string source_;
};

}  // namespace engine
