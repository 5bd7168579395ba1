/*
 * Keeps an image's two sprites and reports changes to them. Both setters bump the version, but
 * only the stored sprite also marks the layout, as the preferred size is read from it.
 */
#include "engine/ui/Image.h"

#include "engine/core/ExecutionOrder.h"
#include "engine/core/TypeRegistry.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(engine::Image, engine::ExecutionOrder::Default);

void Image::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    v.Field("sprite", sprite_);
    v.Field("type", type);
    v.Field("preserveAspect", preserveAspect);
    v.Field("fillAmount", fillAmount);
}

void Image::OnAfterLoad() {
    Graphic::OnAfterLoad();
    if (NodeRef()) LayoutRebuilder::MarkLayoutForRebuild(GetNode());
}

void Image::SetSprite(Ref<Sprite> sprite) {
    // Compared by identity: setting the same sprite again costs no redraw and no layout pass.
    if (sprite.Get() == sprite_.Get()) return;
    sprite_ = std::move(sprite);
    Touch();
    if (NodeRef()) LayoutRebuilder::MarkLayoutForRebuild(GetNode());
}

void Image::SetOverrideSprite(Ref<Sprite> sprite) {
    if (sprite.Get() == overrideSprite_.Get()) return;
    overrideSprite_ = std::move(sprite);
    Touch();
}

void Image::SetNativeSize() {
    if (!sprite_) return;
    Node& n = GetNode();
    // With both anchors at one point the size delta is the whole size.
    n.SetAnchorMax(n.AnchorMin());
    n.SetSizeDelta({sprite_->Width(), sprite_->Height()});
}

}  // namespace engine
