#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

// Beside a SkeletonAnimation: the character is first drawn into a picture of its own, then
// that picture is drawn with this tint, so a fade fades the whole character at once and its
// overlapping parts never show through each other.
class SkeletonRenderTexture : public Component {
public:
    Color color = Color::White();

    Color GetColor() const { return color; }
    void SetColor(Color c) { color = c; }

    void Fields(FieldVisitor& v) override;
};

}  // namespace engine
