#include <cstdio>
#include <exception>
#include <memory>

#include "engine/backend/App.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/core/Log.h"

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
    try {
        // Until the window and the game scene exist: headless, on an empty scene.
        if (!options.frames) options.frames = 5;
        engine::App app(options, std::make_unique<engine::HeadlessBackend>());
        int code = app.Run();
        std::printf("fortune-shop: ran %lld headless frames on an empty scene (game time %.3f s)\n",
                    static_cast<long long>(app.FramesRun()), app.GetScene().GetTime().TimeSinceStart());
        return code;
    } catch (const std::exception& e) {
        engine::Log::Exception(e, "main");
        return 1;
    }
}
