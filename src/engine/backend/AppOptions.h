#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

// The program's command line. These flags belong to the engine and the program; the game's
// own behaviour has none.
struct AppOptions {
    bool headless = false;
    std::optional<std::string> script;      // automation script to run
    std::optional<int> frames;              // stop after this many frames
    std::optional<std::string> dataDir;     // per-user data folder
    std::optional<int> seed;                // random seed (else a new one each run)
    std::optional<std::string> resources;   // resource root
    std::optional<std::string> scene;       // scene file to load
    std::optional<std::string> screenshot;  // picture of the last frame (.png, .jpg, .jpeg)
    bool help = false;

    // Throws std::invalid_argument with a readable message for an unknown flag or a missing value.
    static AppOptions Parse(const std::vector<std::string>& args);
    static AppOptions Parse(int argc, char** argv);
    static const char* Usage();
};

}  // namespace engine
