#include <cstdio>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

// Until the window and the game scene exist: run the engine headless on an empty scene.
int main() {
    try {
        engine::Scene scene;
        const int frames = 5;
        for (int i = 0; i < frames; ++i) scene.Frame(1.0 / 60.0);
        std::printf("fortune-shop: ran %d headless frames on an empty scene (game time %.3f s)\n", frames,
                    scene.GetTime().TimeSinceStart());
        return 0;
    } catch (const std::exception& e) {
        engine::Log::Exception(e, "main");
        return 1;
    }
}
