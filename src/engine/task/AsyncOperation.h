#pragma once

#include "engine/core/Object.h"

namespace engine {

// Something that completes later (an asynchronous resource load, a local request). The
// producer reports progress and calls Complete(); awaiting tasks resume at the next Update
// phase after completion (inline when it is already done):
//
//   Ref<TextRequest> req = Resources::LoadAsync<...>(path);   // a subclass of AsyncOperation
//   co_await req;                                             // yields the same Ref back
class AsyncOperation : public Object {
public:
    bool IsDone() const { return done_; }
    // 0..1; 1 once done.
    float Progress() const { return done_ ? 1.0f : progress_; }

    // Clamped to 0..1; ignored once done.
    void SetProgress(float progress);
    void Complete();

private:
    float progress_ = 0;
    bool done_ = false;
};

}  // namespace engine
