/*
 * Stores the texture, the part of it to show and the material parameters, and can size the node to
 * the pixels shown. The texture and parameter setters call Touch after changing the state; uvRect
 * is a plain public field and does not.
 */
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
    material_.Field(v, "materialFloats");
}

void RawImage::SetTexture(Ref<Texture2D> texture) {
    texture_ = std::move(texture);
    Touch();
}

void RawImage::SetNativeSize() {
    if (!texture_) return;
    Node& n = GetNode();
    // Anchors that meet in a point make the size delta the whole size; a stretched node would add
    // its parent's share.
    n.SetAnchorMax(n.AnchorMin());
    n.SetSizeDelta({std::round(static_cast<float>(texture_->Width()) * uvRect.width),
                    std::round(static_cast<float>(texture_->Height()) * uvRect.height)});
}

void RawImage::SetMaterialFloat(const std::string& name, float value) {
    material_.Set(name, value);
    Touch();
}

}  // namespace engine
