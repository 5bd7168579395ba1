#pragma once

#include <string>

#include "engine/assets/Asset.h"

namespace engine {

// A text or data file, kept as its bytes (UTF-8 for text).
class TextAsset : public Asset {
public:
    TextAsset() = default;
    explicit TextAsset(std::string text) : text_(std::move(text)) {}

    AssetKind Kind() const override { return AssetKind::Text; }
    const std::string& Text() const { return text_; }
    const std::string& Bytes() const { return text_; }

private:
    std::string text_;
};

}  // namespace engine
