/*
 * Parses the options, checks the resources folder, the scene and the script, and only then creates
 * the app, loads the scene and runs it. Exit code 2 means that one of those inputs was refused
 * before the app existed, and 1 that an exception was caught after that. Otherwise the app's own
 * code is returned, or the automation's if a script ran and the app's code is 0.
 */
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/backend/App.h"
#include "engine/backend/Automation.h"
#include "engine/backend/AutomationError.h"
#include "engine/backend/AutomationScript.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/assets/Resources.h"
#include "engine/assets/StreamingAssets.h"
#include "engine/backend/SdlBackend.h"
#include "engine/core/Log.h"
#include "engine/serial/SceneFile.h"
#include "engine/storage/Files.h"

namespace {

// A headless run with neither a script nor a frame count stops after this many frames.
constexpr int kDefaultHeadlessFrames = 5;

// The scene a run starts on: --scene PATH (a file, or PATH.scene.json, as given or under the
// shipped assets folder), else the shipped scene. Empty when there is none: the run is refused.
std::filesystem::path SceneFileFor(const std::optional<std::string>& scene, std::string& why) {
    const std::filesystem::path assets(FS_SOURCE_ASSETS);
    auto isFile = [](const std::filesystem::path& p) {
        // With an error_code the check returns false instead of throwing on a path that can't be
        // examined, so the search goes on to the next candidate.
        std::error_code ec;
        return std::filesystem::is_regular_file(p, ec);
    };
    if (!scene) {
        auto shipped = assets / "Scenes" / "Main.scene.json";
        if (isFile(shipped)) return shipped;
        why = "no scene to start on: the shipped scene " + shipped.string() + " is missing (give one with --scene PATH)";
        return {};
    }
    // The first match wins. For "Shop/Intro" the order is Shop/Intro, Shop/Intro.scene.json, then
    // Shop/Intro.scene.json under the assets folder.
    for (const auto& candidate : {std::filesystem::path(*scene), std::filesystem::path(*scene + ".scene.json"),
                                  assets / (*scene + ".scene.json")}) {
        if (isFile(candidate)) return candidate;
    }
    why = "--scene " + *scene + ": no scene file " + *scene + " (nor " + *scene + ".scene.json, here or under " +
          assets.string() + ")";
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    engine::AppOptions options;
    try {
        options = engine::AppOptions::Parse(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fortune-shop: %s\n%s", e.what(), engine::AppOptions::Usage());
        return 2;
    }
    if (options.help) {
        std::printf("%s", engine::AppOptions::Usage());
        return 0;
    }
    if (options.resources) {
        std::error_code ec;
        if (!std::filesystem::is_directory(*options.resources, ec)) {
            std::fprintf(stderr, "fortune-shop: --resources %s: no such folder (from %s)\n", options.resources->c_str(),
                         std::filesystem::current_path(ec).string().c_str());
            return 2;
        }
    }
    std::string why;
    const std::filesystem::path sceneFile = SceneFileFor(options.scene, why);
    // An empty path is the failure signal, and why is filled in on exactly those returns.
    if (sceneFile.empty()) {
        std::fprintf(stderr, "fortune-shop: %s\n", why.c_str());
        return 2;
    }
    std::optional<engine::AutomationScript> script;
    if (options.script) {
        try {
            script = engine::AutomationScript::Load(*options.script);
        } catch (const engine::AutomationError& e) {
            std::fprintf(stderr, "fortune-shop: %s\n", e.what());
            return 2;
        }
        // A frame count from the command line wins. Without one, a scripted run gets the script's
        // limit and an unscripted headless run gets 5, while an unscripted run with a window is
        // left without a count.
        if (!options.frames) options.frames = engine::AutomationScript::kFrameLimit;
    } else if (options.headless && !options.frames) {
        options.frames = kDefaultHeadlessFrames;
    }
    try {
        if (options.dataDir) engine::Files::SetDataFolder(*options.dataDir);
        const std::filesystem::path assets(FS_SOURCE_ASSETS);
        // --resources replaces this root only; the streaming assets stay under the shipped folder.
        // Both roots are set before the scene loads.
        engine::Resources::SetRoot(options.resources ? std::filesystem::path(*options.resources) : assets / "Resources");
        engine::StreamingAssets::SetRoot(assets / "StreamingAssets");
        std::unique_ptr<engine::Backend> backend;
        if (options.headless) backend = std::make_unique<engine::HeadlessBackend>();
        else backend = std::make_unique<engine::SdlBackend>();
        engine::App app(options, std::move(backend));
        // The script sees the log from the start, the scene's loading included.
        std::unique_ptr<engine::Automation> automation;
        if (script) {
            // Declared after app and therefore destroyed before it, while the app it was attached
            // to still exists.
            automation = std::make_unique<engine::Automation>(std::move(*script));
            automation->Attach(app);
        }
        engine::SceneFile::Load(app.GetScene(), sceneFile);
        engine::Log::Info("scene " + sceneFile.string() + " loaded");
        int code = app.Run();
        if (automation) {
            if (!automation->Finished()) {
                // The run ended with the script unfinished; the automation is told why before its
                // exit code is read below.
                automation->Interrupted(app.QuitRequested() ? "the program quit" : "the frame limit was reached");
            }
            // A failing app outranks the script: codes 3 and 1 give 3, while 0 and 1 give 1.
            return code != 0 ? code : automation->ExitCode();
        }
        if (options.headless) {
            std::printf("fortune-shop: ran %lld headless frames (game time %.3f s)\n",
                        static_cast<long long>(app.FramesRun()), app.GetScene().GetTime().TimeSinceStart());
        }
        return code;
    } catch (const std::exception& e) {
        engine::Log::Exception(e, "main");
        return 1;
    }
}
