#include "engine/backend/HeadlessBackend.h"

namespace engine {

HeadlessBackend::HeadlessBackend(double fixedDelta, bool realClock) : fixedDelta_(fixedDelta), realClock_(realClock) {}

double HeadlessBackend::NextDelta() {
    if (!realClock_) return fixedDelta_;
    auto now = std::chrono::steady_clock::now();
    double d = started_ ? std::chrono::duration<double>(now - last_).count() : fixedDelta_;
    started_ = true;
    last_ = now;
    return d;
}

}  // namespace engine
