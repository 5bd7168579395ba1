#pragma once

#include <coroutine>
#include <cstddef>
#include <exception>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneService.h"

namespace engine {

class Scene;
class TaskPromiseBase;
class Waiter;

// Per-scene driver of awaited waits and owner of spawned tasks.
//
// Resume points: waits for the next frame, a delay, a condition or an asynchronous operation
// resume at the Update phase (after every OnFrame), never in the frame they began in; waits
// for the end of the frame resume at the EndOfFrame phase (after every OnAfterFrame) of the
// frame they began in, or of the next one when they began at or after that point. A tween's
// completion resumes right after the tween's completion callbacks (see TweenAwaiter).
//
// When the scene goes away, spawned tasks are freed without being resumed; waits of tasks
// owned elsewhere are detached and never resume.
class TaskScheduler : public SceneService {
public:
    explicit TaskScheduler(Scene& scene);
    ~TaskScheduler() override;
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    // The scheduler of the current scene (made on first use).
    static TaskScheduler& Current();

    Scene& GetScene() const { return scene_; }
    std::size_t WaitingCount() const;
    std::size_t SpawnedCount() const { return roots_.size(); }

    // Takes over a suspended task's frame; see Spawn().
    void Adopt(std::coroutine_handle<> h, TaskPromiseBase& promise, Ref<const Object> owner);
    // Logs the exception a fire-and-forget task ended with.
    static void LogFailure(const std::exception_ptr& error, const Object* owner);

private:
    friend class Waiter;
    friend class TaskPromiseBase;

    void Register(Waiter& w);
    void Withdraw(Waiter& w);
    void RunUpdate();
    void RunEndOfFrame();
    static void Compact(std::vector<Waiter*>& list);
    void RootFinished(TaskPromiseBase& promise, std::coroutine_handle<> h) noexcept;

    Scene& scene_;
    int updateHook_ = 0;
    int endHook_ = 0;
    std::vector<Waiter*> update_;
    std::vector<Waiter*> endOfFrame_;
    struct Root {
        std::coroutine_handle<> handle;
        TaskPromiseBase* promise;
    };
    std::vector<Root> roots_;
    bool tearingDown_ = false;
};

}  // namespace engine
