/*
 * Turns a run-time type into a short readable name, falling back to the raw type name if
 * demangling fails.
 */
#include "engine/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string TypeName::Of(std::type_index type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && d ? d.get() : type.name();
    // Drop template arguments before looking for the last scope.
    auto tpl = name.find('<');
    // For "a::Box<b::Item>" the search sees only "a::Box", so the result is "Box<b::Item>".
    std::string head = tpl == std::string::npos ? name : name.substr(0, tpl);
    auto pos = head.rfind("::");
    if (pos != std::string::npos) name = name.substr(pos + 2);
    return name;
}

}  // namespace engine
