#pragma once

#include "engine/core/Component.h"
#include "engine/ui/PointerEventData.h"

namespace moxly {

// The input module with one extra query: the existing pointer data of a pointer.
class StandaloneInputModuleCustom : public engine::Component {
public:
    // nullptr when the pointer has no data yet (or there is no event system); never creates one.
    const engine::PointerEventData* GetPointerDataPublic(int id) const;
};

}  // namespace moxly
