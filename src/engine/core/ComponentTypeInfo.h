#pragma once

#include <functional>
#include <string>
#include <typeindex>

#include "engine/core/Ref.h"

namespace engine {

class Component;

// What the registry knows of a component type.
struct ComponentTypeInfo {
    std::type_index type = typeid(void);
    std::string name;          // the run-time class name
    int executionOrder = 0;    // lower runs first
    std::function<Ref<Component>()> factory;  // empty for abstract types
};

}  // namespace engine
