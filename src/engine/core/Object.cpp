#include "engine/core/Object.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<std::uint64_t> nextId{1};
}

Object::Object() : id_(nextId.fetch_add(1)) {}

Object::~Object() = default;

void Object::Release() const noexcept {
    if (--refs_ == 0) {
        delete this;
    }
}

}  // namespace engine
