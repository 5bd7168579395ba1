#pragma once

#include <cstdint>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/serial/StoreHooks.h"

namespace engine {

// Something drawn in a rectangle: image, raw image, text. Raycast targets take the pointer.
class Graphic : public Component, public StoreHooks {
public:
    void Fields(FieldVisitor& v) override;
    // A loaded colour is drawn anew.
    void OnAfterLoad() override { Touch(); }

    Color GetColor() const { return color_; }
    virtual void SetColor(Color c);
    // Alpha of the colour alone, for fades.
    float GetAlpha() const { return color_.a; }
    void SetAlpha(float a) {
        Color c = color_;
        c.a = a;
        SetColor(c);
    }

    bool raycastTarget = true;

    // The colour as drawn: own alpha times the canvas groups' alpha above.
    Color DrawColor() const;

    // Bumped whenever what is drawn changes; the renderer may cache on it.
    std::uint64_t Version() const { return version_; }

protected:
    void Touch() { ++version_; }
    Color color_ = Color::White();

private:
    std::uint64_t version_ = 1;
};

}  // namespace engine
