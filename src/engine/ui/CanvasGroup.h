#pragma once

#include "engine/core/Component.h"

namespace engine {

// Alpha, interactable and raycast blocking for a whole subtree. Alpha multiplies down the
// tree; a group with ignoreParentGroups stops the walk at itself.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    void Fields(FieldVisitor& v) override;

    float GetAlpha() const { return alpha; }
    void SetAlpha(float a) { alpha = a; }

    // What the groups at and above a node allow (enabled groups only).
    static float AlphaAt(const Node& node);
    static bool InteractableAt(const Node& node);
    static bool BlocksRaycastsAt(const Node& node);
};

}  // namespace engine
