/*
 * Chooses an image encoder from the file name's extension and writes a surface with it. When the
 * encoder fails, Save works out a readable reason and throws it.
 */
#include "engine/backend/ImageFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace engine {

namespace {
constexpr int kJpegQuality = 90;
}

std::optional<ImageFile::Format> ImageFile::FormatOf(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    // The unsigned char parameter matters: tolower is undefined for negative char values.
    // "shot.PNG" becomes ".png" here.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == ".png") return Format::Png;
    if (ext == ".jpg" || ext == ".jpeg") return Format::Jpeg;
    return std::nullopt;
}

std::string ImageFile::Refusal(const std::string& path) {
    if (FormatOf(path)) return {};
    return "'" + path + "' is not a picture file name (it must end in .png, .jpg or .jpeg)";
}

void ImageFile::Save(SDL_Surface* picture, const std::string& path) {
    auto format = FormatOf(path);
    if (!format) throw std::runtime_error("not written: the name must end in .png, .jpg or .jpeg");
    if (!picture) throw std::runtime_error("not written: there is no picture");
    // Both error stores are emptied so that a message read after a failure cannot stem from an
    // earlier call.
    SDL_ClearError();
    errno = 0;
    int failed = *format == Format::Png ? IMG_SavePNG(picture, path.c_str()) : IMG_SaveJPG(picture, path.c_str(), kJpegQuality);
    if (failed == 0) return;
    // SDL_image does not always say why; the usual reasons are plain to check.
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    std::string why;
    // The folder checks come before SDL's message because they name the cause more plainly. A bare
    // name such as "shot.png" has an empty parent and skips the first check.
    if (!parent.empty() && !fs::is_directory(parent, ec)) why = "there is no folder " + parent.string();
    else if (fs::is_directory(path, ec)) why = "that is a folder";
    else if (const char* e = SDL_GetError(); e && *e) why = e;
    else why = errno != 0 ? std::strerror(errno) : "the picture could not be encoded";
    throw std::runtime_error("not written: " + why);
}

}  // namespace engine
