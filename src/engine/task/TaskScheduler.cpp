/*
 * Resumes suspended coroutines at two points of the scene's frame and owns the frames of spawned
 * tasks. Register lists a waiter under its point, and the phase hooks walk that list, clear the
 * slot and resume the coroutine. Because lists change during a walk, withdrawing only nulls an
 * entry, and Compact closes the gaps afterwards. An adopted task is logged on failure and freed by
 * RootFinished, or freed by the destructor if it never finished.
 */
#include "engine/task/TaskScheduler.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/task/TaskPromiseBase.h"
#include "engine/task/Waiter.h"

namespace engine {

TaskScheduler::TaskScheduler(Scene& scene) : scene_(scene) {
    updateHook_ = scene_.AddPhaseHook(FramePhase::Update, [this] { RunUpdate(); });
    endHook_ = scene_.AddPhaseHook(FramePhase::EndOfFrame, [this] { RunEndOfFrame(); });
}

TaskScheduler::~TaskScheduler() {
    // Set first, so that a task handed to Adopt while frames are being freed is destroyed at once
    // and not added to roots_.
    tearingDown_ = true;
    scene_.RemovePhaseHook(updateHook_);
    scene_.RemovePhaseHook(endHook_);
    // Freeing a frame runs its locals' destructors, which may free nested tasks and withdraw
    // their waits; none of them is resumed.
    while (!roots_.empty()) {
        Root r = roots_.back();
        roots_.pop_back();
        r.promise->scheduler_ = nullptr;
        r.handle.destroy();
    }
    for (auto* list : {&update_, &endOfFrame_}) {
        for (Waiter* w : *list) {
            // Waiters still listed sit in frames this scheduler does not own, so they must drop
            // their pointer to it.
            if (w) w->scheduler_ = nullptr;
        }
        list->clear();
    }
}

TaskScheduler& TaskScheduler::Current() { return Scene::Current().Service<TaskScheduler>(); }

std::size_t TaskScheduler::WaitingCount() const {
    auto live = [](const std::vector<Waiter*>& l) {
        // Withdrawn waits stay as nulls until the next Compact, so the list's size would count too
        // many.
        return static_cast<std::size_t>(std::count_if(l.begin(), l.end(), [](Waiter* w) { return w != nullptr; }));
    };
    return live(update_) + live(endOfFrame_);
}

void TaskScheduler::Adopt(std::coroutine_handle<> h, TaskPromiseBase& promise, Ref<const Object> owner) {
    if (tearingDown_) {
        h.destroy();
        return;
    }
    promise.scheduler_ = this;
    promise.owner_ = std::move(owner);
    promise.rootSlot_ = roots_.size();
    roots_.push_back({h, &promise});
}

void TaskScheduler::RootFinished(TaskPromiseBase& promise, std::coroutine_handle<> h) noexcept {
    std::size_t slot = promise.rootSlot_;
    if (slot < roots_.size() && roots_[slot].promise == &promise) {
        // The last root fills the gap and learns its new slot: removing slot 1 of 4 moves the root
        // from slot 3 to slot 1.
        roots_[slot] = roots_.back();
        roots_[slot].promise->rootSlot_ = slot;
        roots_.pop_back();
    }
    promise.scheduler_ = nullptr;
    // Logged before the frame is destroyed, since the exception and the owner are held by the
    // promise inside it.
    if (promise.exception_) LogFailure(promise.exception_, promise.owner_.Get());
    h.destroy();
}

void TaskScheduler::LogFailure(const std::exception_ptr& error, const Object* owner) {
    std::string where = "task";
    if (owner) where += " of '" + owner->Name() + "'";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Exception(e, where);
    } catch (...) {
        Log::UnknownException(where);
    }
}

void TaskScheduler::Register(Waiter& w) {
    auto& list = w.point_ == Waiter::Point::Update ? update_ : endOfFrame_;
    w.scheduler_ = this;
    w.frame_ = scene_.FrameCount();
    w.slot_ = list.size();
    list.push_back(&w);
}

void TaskScheduler::Withdraw(Waiter& w) {
    auto& list = w.point_ == Waiter::Point::Update ? update_ : endOfFrame_;
    // Nulled, not erased, so that a running walk's index and the other waiters' slot_ values stay
    // right.
    if (w.slot_ < list.size() && list[w.slot_] == &w) list[w.slot_] = nullptr;
    w.scheduler_ = nullptr;
}

void TaskScheduler::Compact(std::vector<Waiter*>& list) {
    std::size_t out = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (Waiter* w = list[i]) {
            w->slot_ = out;
            list[out++] = w;
        }
    }
    list.resize(out);
}

void TaskScheduler::RunUpdate() {
    const std::int64_t frame = scene_.FrameCount();
    // Resuming may register (appended, stamped with this frame) and withdraw (nulled) waits.
    const std::size_t count = update_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Waiter* w = update_[i];
        // A wait registered in frame 7 is first checked in frame 8, even if it was made before
        // frame 7's Update phase.
        if (!w || w->frame_ >= frame) continue;
        if (!w->IsReady()) continue;
        if (update_[i] != w) continue;  // withdrawn by its own check
        // Taken off the list before resuming, because the resumed coroutine may destroy the waiter
        // or register a new wait.
        update_[i] = nullptr;
        w->scheduler_ = nullptr;
        w->handle_.resume();
    }
    Compact(update_);
}

void TaskScheduler::RunEndOfFrame() {
    // Everything registered before this point of the frame; what registers now waits a frame.
    const std::size_t count = endOfFrame_.size();
    // Goes by index, since a wait registered during a resume may make the vector reallocate.
    for (std::size_t i = 0; i < count; ++i) {
        Waiter* w = endOfFrame_[i];
        if (!w) continue;
        endOfFrame_[i] = nullptr;
        w->scheduler_ = nullptr;
        w->handle_.resume();
    }
    Compact(endOfFrame_);
}

}  // namespace engine
