#pragma once

#include <map>
#include <string>

#include "engine/assets/Texture2D.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/media/MaterialFloats.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A whole texture (or the part uvRect picks, in 0..1 texture units) drawn in the rectangle,
// with named float parameters for the material that draws it ("_UseGlitch" ...).
class RawImage : public Graphic {
public:
    Rect uvRect{0, 0, 1, 1};

    void Fields(FieldVisitor& v) override;

    const Ref<Texture2D>& GetTexture() const { return texture_; }
    void SetTexture(Ref<Texture2D> texture);
    // The rectangle takes the shown part's size in pixels; nothing happens without a texture.
    void SetNativeSize();

    void SetMaterialFloat(const std::string& name, float value);
    // 0 for a parameter never set.
    float GetMaterialFloat(const std::string& name) const { return material_.Get(name); }
    bool HasMaterialFloat(const std::string& name) const { return material_.Has(name); }
    const std::map<std::string, float>& MaterialFloats() const { return material_.All(); }

private:
    Ref<Texture2D> texture_;
    engine::MaterialFloats material_;
};

}  // namespace engine
