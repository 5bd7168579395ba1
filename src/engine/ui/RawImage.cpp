#include "engine/ui/RawImage.h"

#include <cmath>

#include "engine/core/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(engine::RawImage, 0);

void RawImage::SetTexture(Ref<Texture2D> texture) {
    texture_ = std::move(texture);
    Touch();
}

void RawImage::SetNativeSize() {
    if (!texture_) return;
    Node& n = GetNode();
    n.SetAnchorMax(n.AnchorMin());
    n.SetSizeDelta({std::round(static_cast<float>(texture_->Width()) * uvRect.width),
                    std::round(static_cast<float>(texture_->Height()) * uvRect.height)});
}

void RawImage::SetMaterialFloat(const std::string& name, float value) {
    material_[name] = value;
    Touch();
}

float RawImage::GetMaterialFloat(const std::string& name) const {
    auto it = material_.find(name);
    return it == material_.end() ? 0.0f : it->second;
}

}  // namespace engine
