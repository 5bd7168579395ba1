#pragma once

#include <filesystem>

#include "engine/assets/Resources.h"

namespace testing_support {

// Points the resource root at a test data folder for its lifetime, then back.
class ResourceRootScope {
public:
    explicit ResourceRootScope(const std::filesystem::path& root) : old_(engine::Resources::Root()) {
        engine::Resources::SetRoot(root);
    }
    ~ResourceRootScope() { engine::Resources::SetRoot(old_); }
    ResourceRootScope(const ResourceRootScope&) = delete;
    ResourceRootScope& operator=(const ResourceRootScope&) = delete;

private:
    std::filesystem::path old_;
};

}  // namespace testing_support
