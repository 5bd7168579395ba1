#pragma once

#include <optional>
#include <string>

struct SDL_Surface;

namespace engine {

// Pictures written to files (screenshots). The file name's extension picks the format: ".png",
// or ".jpg"/".jpeg" (any case); any other name is refused rather than written in a format it
// does not say.
class ImageFile {
public:
    enum class Format { Png, Jpeg };

    ImageFile() = delete;

    static std::optional<Format> FormatOf(const std::string& path);
    // Empty when the name is fine, else why it is refused.
    static std::string Refusal(const std::string& path);
    // Throws std::runtime_error "not written: <why>" when it cannot be written (the caller
    // names the file).
    static void Save(SDL_Surface* picture, const std::string& path);
};

}  // namespace engine
