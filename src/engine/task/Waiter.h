#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>

namespace engine {

class TaskScheduler;

// Base of the awaiters that the scheduler resumes at a point of the frame. It lives inside
// the suspended coroutine's frame; destroying that frame withdraws it from the scheduler.
class Waiter {
public:
    Waiter(const Waiter&) = delete;
    Waiter& operator=(const Waiter&) = delete;

    // Which frame point resumes it.
    enum class Point { Update, EndOfFrame };

protected:
    Waiter() = default;
    virtual ~Waiter();

    // Registers with the current scene's scheduler.
    void Suspend(std::coroutine_handle<> h, Point point);
    // Polled once per frame at its point (never in the frame it was registered in, for Update).
    virtual bool IsReady() { return true; }

private:
    friend class TaskScheduler;
    TaskScheduler* scheduler_ = nullptr;
    std::coroutine_handle<> handle_;
    std::size_t slot_ = 0;
    std::int64_t frame_ = 0;
    Point point_ = Point::Update;
};

}  // namespace engine
