#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// A file that cannot be read or written. The message names the path and the system's reason.
class IoError : public std::runtime_error {
public:
    IoError(const std::string& path, const std::string& reason)
        : std::runtime_error(path + ": " + reason), path_(path) {}

    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

}  // namespace engine
