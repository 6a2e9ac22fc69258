// Timed sequences as C++20 coroutines. A Behaviour starts a Task; the frame loop resumes it
// after the frame's updates once its wait is over. Tasks die with their object and stop when
// the object is hidden.
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace bt {

struct TaskWait {
    enum class Kind { None, Seconds, Frame } kind = Kind::None;
    double seconds = 0;
};

class Task {
public:
    struct promise_type {
        TaskWait wait;
        std::exception_ptr error;
        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : handle_(h) {}
    Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    Handle Release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// co_await WaitSeconds{0.06}: resumes on the first frame whose game time is at or past the end.
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const noexcept { h.promise().wait = {TaskWait::Kind::Seconds, seconds}; }
    void await_resume() const noexcept {}
};

// co_await NextFrame{}: resumes on the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const noexcept { h.promise().wait = {TaskWait::Kind::Frame, 0}; }
    void await_resume() const noexcept {}
};

}  // namespace bt
