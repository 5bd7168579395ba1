/*
 * Keeps one list of layer names for the whole process, where a name's index is its sorting value.
 */
#include "engine/media/SortingLayer.h"

#include <algorithm>

namespace engine {

namespace {

std::vector<std::string>& List() {
    static std::vector<std::string> layers{"Default"};
    return layers;
}

}  // namespace

void SortingLayer::SetLayers(std::vector<std::string> names) {
    // {"UI"} becomes {"Default", "UI"}, so UI sorts as 1.
    if (std::find(names.begin(), names.end(), "Default") == names.end()) names.insert(names.begin(), "Default");
    List() = std::move(names);
}

const std::vector<std::string>& SortingLayer::Layers() { return List(); }

int SortingLayer::ValueOf(std::string_view name) {
    const auto& l = List();
    auto it = std::find(l.begin(), l.end(), name);
    // SetLayers keeps "Default" in the list, so this search succeeds.
    if (it == l.end()) it = std::find(l.begin(), l.end(), "Default");
    return static_cast<int>(it - l.begin());
}

}  // namespace engine
