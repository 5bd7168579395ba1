#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/ComponentTypeInfo.h"

namespace engine {

// Every component type is registered once, with its run-time class name and its execution
// order, by ENGINE_REGISTER_COMPONENT in its source file. Scene files create components by name.
class TypeRegistry {
public:
    static void Register(ComponentTypeInfo info);
    static const ComponentTypeInfo* Find(std::type_index type);
    static const ComponentTypeInfo* FindByName(std::string_view name);
    // Registered name, or the demangled class name without namespaces for an unregistered type.
    static std::string NameOf(std::type_index type);
    static int ExecutionOrderOf(std::type_index type);
    static std::vector<const ComponentTypeInfo*> All();
};

template <class T>
struct ComponentRegistration {
    ComponentRegistration(const char* qualifiedName, int order) {
        ComponentTypeInfo info;
        info.type = typeid(T);
        std::string_view n(qualifiedName);
        auto pos = n.rfind("::");
        info.name = std::string(pos == std::string_view::npos ? n : n.substr(pos + 2));
        info.executionOrder = order;
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            info.factory = [] { return Ref<Component>(MakeRef<T>()); };
        }
        TypeRegistry::Register(std::move(info));
    }
};

}  // namespace engine

#define ENGINE_REG_CONCAT2(a, b) a##b
#define ENGINE_REG_CONCAT(a, b) ENGINE_REG_CONCAT2(a, b)
// At namespace scope in the type's source file: ENGINE_REGISTER_COMPONENT(moxly::ZMgrUI, engine::ExecutionOrder::Managers)
#define ENGINE_REGISTER_COMPONENT(Type, Order)                                                    \
    static const ::engine::ComponentRegistration<Type> ENGINE_REG_CONCAT(componentRegistration_, \
                                                                         __LINE__){#Type, Order}
