#pragma once

#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Ref.h"

namespace engine {

// Which rectangle properties a layout component drives (so that nothing else should set them).
class DrivenRectTransformTracker {
public:
    enum Property : unsigned { None = 0, SizeDeltaX = 1u << 0, SizeDeltaY = 1u << 1, AnchoredPosition = 1u << 2 };

    struct Entry {
        Ref<Node> rect;
        unsigned properties;
    };

    void Add(Node& rect, unsigned properties) { entries_.push_back({Ref<Node>(&rect), properties}); }
    void Clear() { entries_.clear(); }
    const std::vector<Entry>& Entries() const { return entries_; }
    // Everything driven on a rectangle.
    unsigned DrivenOn(const Node& rect) const {
        unsigned p = None;
        for (auto& e : entries_) {
            if (e.rect.Get() == &rect) p |= e.properties;
        }
        return p;
    }

private:
    std::vector<Entry> entries_;
};

}  // namespace engine
