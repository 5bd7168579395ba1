#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/task/Task.h"
#include "engine/task/TaskScheduler.h"

namespace engine {

// Runs a task fire-and-forget on the current scene: what it throws is logged. The task keeps
// its owner's memory valid until it ends (it does not stop when the owner is deactivated or
// destroyed; check liveness after each wait where it matters). When the scene goes away the
// task's frame is freed without resuming it.
//
//   Spawn(this, FadeAndClose());
template <class T>
void Spawn(const Object* owner, Task<T> task) {
    if (!task.IsValid()) return;
    if (task.IsDone()) {
        if (task.Failed()) TaskScheduler::LogFailure(task.Error(), owner);
        return;
    }
    TaskScheduler& scheduler = TaskScheduler::Current();
    auto h = task.Release();
    scheduler.Adopt(h, h.promise(), Ref<const Object>(owner));
}

template <class T>
void Spawn(Task<T> task) {
    Spawn(static_cast<const Object*>(nullptr), std::move(task));
}

template <class U, class T>
void Spawn(const Ref<U>& owner, Task<T> task) {
    Spawn(static_cast<const Object*>(owner.Get()), std::move(task));
}

}  // namespace engine
