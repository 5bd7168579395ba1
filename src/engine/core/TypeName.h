#pragma once

#include <string>
#include <typeindex>
#include <typeinfo>

namespace engine {

// Readable class names for messages: "ZMgrAudio", never a mangled name.
class TypeName {
public:
    TypeName() = delete;

    // The demangled name without namespaces (template arguments kept).
    static std::string Of(std::type_index type);
    template <class T>
    static std::string Of() {
        return Of(std::type_index(typeid(T)));
    }
};

}  // namespace engine
