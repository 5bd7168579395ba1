#pragma once

#include <string>
#include <vector>

namespace engine {
class FieldVisitor;
}

namespace game {

// A list of strings set in the editor: the visitor ids of one visitor group.
class ZListStr {
public:
    std::vector<std::string> DataList;

    void Fields(engine::FieldVisitor& v);
};

}  // namespace game
