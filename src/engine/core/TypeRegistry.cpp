/*
 * Keeps component type information in two maps: names lead to types, and types lead to the full
 * entry. Register fills both, and FindByName goes through the first map into Find. Lookups by type
 * still work for unregistered types, with a demangled name and order 0.
 */
#include "engine/core/TypeRegistry.h"

#include "engine/core/TypeName.h"

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <unordered_map>

namespace engine {

namespace {

struct Registry {
    std::unordered_map<std::type_index, ComponentTypeInfo> byType;
    std::unordered_map<std::string, std::type_index> byName;
};

// Built on first use, so registrations run by static initializers in other source files find it
// ready.
Registry& Reg() {
    static Registry r;
    return r;
}


}  // namespace

void TypeRegistry::Register(ComponentTypeInfo info) {
    auto& r = Reg();
    auto byName = r.byName.find(info.name);
    // Registering the same type again is allowed and replaces its entry; only a different type
    // under a taken name throws.
    if (byName != r.byName.end() && byName->second != info.type) {
        throw std::logic_error("two component types registered under the name '" + info.name + "'");
    }
    r.byName.insert_or_assign(info.name, info.type);
    auto type = info.type;
    r.byType.insert_or_assign(type, std::move(info));
}

const ComponentTypeInfo* TypeRegistry::Find(std::type_index type) {
    auto& r = Reg();
    auto it = r.byType.find(type);
    // The address stays valid as more types are added, because unordered_map does not move its
    // elements when it rehashes.
    return it == r.byType.end() ? nullptr : &it->second;
}

const ComponentTypeInfo* TypeRegistry::FindByName(std::string_view name) {
    auto& r = Reg();
    auto it = r.byName.find(std::string(name));
    return it == r.byName.end() ? nullptr : Find(it->second);
}

std::string TypeRegistry::NameOf(std::type_index type) {
    if (auto* info = Find(type)) return info->name;
    return TypeName::Of(type);
}

int TypeRegistry::ExecutionOrderOf(std::type_index type) {
    auto* info = Find(type);
    return info ? info->executionOrder : 0;
}

// The order is that of the hash map, so callers must not rely on it.
std::vector<const ComponentTypeInfo*> TypeRegistry::All() {
    std::vector<const ComponentTypeInfo*> out;
    for (auto& [_, info] : Reg().byType) out.push_back(&info);
    return out;
}

}  // namespace engine
