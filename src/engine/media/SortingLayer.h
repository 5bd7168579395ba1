#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The named sorting layers of world renderers, bottom first. "Default" is always one of them;
// a name not in the list sorts as "Default".
class SortingLayer {
public:
    SortingLayer() = delete;

    // Adds "Default" at the bottom when the list lacks it.
    static void SetLayers(std::vector<std::string> names);
    static const std::vector<std::string>& Layers();
    // Position in the list (higher draws later, on top).
    static int ValueOf(std::string_view name);
};

}  // namespace engine
