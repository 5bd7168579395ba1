#include "engine/ui/RawImage.h"

#include <cmath>

#include "engine/core/ExecutionOrder.h"
#include "engine/core/TypeRegistry.h"
#include "engine/serial/FieldVisitor.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(engine::RawImage, engine::ExecutionOrder::Default);

void RawImage::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    v.Field("texture", texture_);
    v.Field("uvRect", uvRect);
    v.Field("materialFloats", storedMaterial_);
}

void RawImage::MaterialFloat::Fields(FieldVisitor& v) {
    v.Field("name", name);
    v.Field("value", value);
}

void RawImage::OnBeforeStore() {
    storedMaterial_.clear();
    for (auto& [name, value] : material_) storedMaterial_.push_back({name, value});
}

void RawImage::OnAfterLoad() {
    Graphic::OnAfterLoad();
    material_.clear();
    for (auto& m : storedMaterial_) material_[m.name] = m.value;
    storedMaterial_.clear();
}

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
