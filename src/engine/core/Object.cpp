/*
 * Numbers objects and counts their references, deleting at zero; the destructor then empties the
 * shared anchor, so that its other holders see null.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<std::uint64_t> nextId{1};
}

Object::Object() : id_(nextId.fetch_add(1)) {}

Object::~Object() {
    if (anchor_) *anchor_ = nullptr;
}

std::shared_ptr<const Object* const> Object::Anchor() const {
    if (!anchor_) anchor_ = std::make_shared<const Object*>(this);
    return anchor_;
}

void Object::Release() const noexcept {
    if (--refs_ == 0) {
        delete this;
    }
}

}  // namespace engine
