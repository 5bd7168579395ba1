#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneService.h"

namespace engine {

// Runs the work of asynchronous loads at the update phase of a later frame than the one that
// queued it, so that a load never completes in the frame that asked for it.
class AsyncLoadQueue : public SceneService {
public:
    explicit AsyncLoadQueue(Scene& scene);
    ~AsyncLoadQueue() override;

    // Queues on the current scene; throws std::logic_error when there is none.
    static void Post(std::function<void()> job);
    void Add(std::function<void()> job);
    std::size_t Pending() const { return jobs_.size(); }

private:
    struct Job {
        std::int64_t frame;
        std::function<void()> fn;
    };
    void Run();

    Scene& scene_;
    int hook_;
    std::vector<Job> jobs_;
};

}  // namespace engine
