#pragma once

#include <chrono>

#include "engine/backend/Backend.h"

namespace engine {

// No window. The clock is fixed (every frame the same delta) or real.
class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(double fixedDelta = 1.0 / 60.0, bool realClock = false);

    bool PumpEvents(App&) override { return true; }
    double NextDelta() override;
    const char* Name() const override { return "headless"; }

private:
    double fixedDelta_;
    bool realClock_;
    bool started_ = false;
    std::chrono::steady_clock::time_point last_;
};

}  // namespace engine
