/*
 * Checks how a picture's file name decides its format and what is said when it cannot be written.
 * FormatOf and Refusal judge the name alone, while Save also meets the file system and throws a
 * runtime_error with the reason. The last test takes the same failure through a whole App run,
 * where it must end up in the log and in the exit code.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/backend/App.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/backend/ImageFile.h"
#include "engine/core/LogLevel.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using engine::ImageFile;
using Format = engine::ImageFile::Format;

namespace {

// Cuts the string to the bytes really read, so a short file gives a short string and a missing one
// an empty string; either then fails the comparison.
std::string FirstBytes(const std::string& file, std::size_t n) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes(n, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(n));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

}  // namespace

TEST(ImageFileTest, TheNameSaysTheFormatOrIsRefused) {
    const std::vector<std::pair<std::string, std::optional<Format>>> cases = {
        {"shot.png", Format::Png},  {"a/b/SHOT.PNG", Format::Png}, {"shot.jpg", Format::Jpeg}, {"shot.JPEG", Format::Jpeg},
        {"shot.bmp", std::nullopt}, {"shot", std::nullopt},        {"dir/.png", std::nullopt}, {"shot.png.txt", std::nullopt},
    };
    for (auto& [name, want] : cases) {
        EXPECT_EQ(ImageFile::FormatOf(name), want) << name;
        // Refusal must agree with FormatOf: it is empty exactly when the name has a format.
        EXPECT_EQ(ImageFile::Refusal(name).empty(), want.has_value()) << name;
    }
}

TEST(ImageFileTest, WritesTheFormatTheNameSaysAndSaysWhyWhenItCannot) {
    testing_support::TempDir dir;
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> picture(
        SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface);
    ASSERT_TRUE(picture);
    ImageFile::Save(picture.get(), dir.File("a.png"));
    ImageFile::Save(picture.get(), dir.File("b.JPG"));
    // The signatures at the start of the files prove the encoding, which the names alone would
    // not. The upper-case "JPG" must give a JPEG as well.
    EXPECT_EQ(FirstBytes(dir.File("a.png"), 4), "\x89PNG");
    EXPECT_EQ(FirstBytes(dir.File("b.JPG"), 3), "\xFF\xD8\xFF");

    // The folder has an acceptable picture name, so Save gets past the check of the name and has
    // to notice the folder itself.
    std::filesystem::create_directory(dir.File("folder.png"));
    const std::vector<std::pair<std::string, std::string>> failures = {
        {dir.File("no/such/x.png"), "not written: there is no folder " + dir.File("no/such")},
        {dir.File("folder.png"), "not written: that is a folder"},
        {dir.File("x.gif"), "not written: the name must end in .png, .jpg or .jpeg"},
    };
    for (auto& [file, message] : failures) {
        try {
            ImageFile::Save(picture.get(), file);
            ADD_FAILURE() << "wrote " << file;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
}

TEST(ImageFileTest, AScreenshotThatCannotBeWrittenIsNotBlamedOnTheBackend) {
    testing_support::TempDir dir;
    testing_support::LogCapture log;
    engine::AppOptions options;
    options.frames = 1;
    options.screenshot = dir.File("missing/shot.png");
    engine::App app(options, std::make_unique<engine::HeadlessBackend>());
    // The run has a single frame and nothing else to fail, so the exit code of 1 comes from the
    // screenshot.
    EXPECT_EQ(app.Run(), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "screenshot " + dir.File("missing/shot.png") +
                                                          " not written: there is no folder " + dir.File("missing")));
    EXPECT_FALSE(log.Contains("cannot draw"));
}
