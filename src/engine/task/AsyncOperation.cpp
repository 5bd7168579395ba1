/*
 * Updates an operation's progress and completion flag; nothing is resumed from here.
 */
#include "engine/task/AsyncOperation.h"

#include <algorithm>
#include <cmath>

namespace engine {

void AsyncOperation::SetProgress(float progress) {
    // NaN would pass through std::clamp unchanged, so it is dropped.
    if (done_ || std::isnan(progress)) return;
    progress_ = std::clamp(progress, 0.0f, 1.0f);
}

void AsyncOperation::Complete() {
    done_ = true;
    progress_ = 1;
}

}  // namespace engine
