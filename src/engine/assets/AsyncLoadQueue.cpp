/*
 * Stamps jobs with the frame that queued them and runs them from an update hook, which the queue
 * adds to its scene and removes on destruction.
 */
#include "engine/assets/AsyncLoadQueue.h"

#include "engine/core/Guarded.h"

namespace engine {

AsyncLoadQueue::AsyncLoadQueue(Scene& scene) : scene_(scene) {
    hook_ = scene_.AddPhaseHook(FramePhase::Update, [this] { Run(); });
}

AsyncLoadQueue::~AsyncLoadQueue() { scene_.RemovePhaseHook(hook_); }

void AsyncLoadQueue::Post(std::function<void()> job) { Scene::Current().Service<AsyncLoadQueue>().Add(std::move(job)); }

void AsyncLoadQueue::Add(std::function<void()> job) { jobs_.push_back({scene_.FrameCount(), std::move(job)}); }

void AsyncLoadQueue::Run() {
    // Jobs queued while running wait for a later frame.
    std::int64_t now = scene_.FrameCount();
    std::vector<Job> due;
    std::vector<Job> later;
    // At frame 7 a job stamped 6 runs and one stamped 7 stays. Splitting first lets a running job
    // add to jobs_ without disturbing the loop below.
    for (auto& j : jobs_) (j.frame < now ? due : later).push_back(std::move(j));
    jobs_ = std::move(later);
    for (auto& j : due) RunGuarded("asynchronous load", j.fn);
}

}  // namespace engine
