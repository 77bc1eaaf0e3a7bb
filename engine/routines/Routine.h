#pragma once

#include <coroutine>
#include <exception>
#include <utility>

#include "engine/routines/CoroutineRunner.h"

namespace engine {

class Behaviour;

namespace detail {
// Logs "routine of Player on \"Player\" failed: ..." for a frame that threw; it is stopped.
void LogCoroutineFailure(const PromiseBase& promise, std::exception_ptr error);

struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
        auto& p = h.promise();
        return p.runner->Finish(p.index, p.generation, p.failed);
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

// A running frame routine, as returned by Behaviour::StartRoutine.
struct RoutineHandle {
    CoroutineId id;
    CoroutineRunner* runner = nullptr;
    bool IsRunning() const { return runner && runner->IsAlive(id); }
    explicit operator bool() const { return static_cast<bool>(id); }

    // Awaiting a handle waits until that routine has ended.
    bool await_ready() const noexcept { return !IsRunning(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        auto& p = static_cast<detail::PromiseBase&>(h.promise());
        runner->SetContinuation(id, {p.index, p.generation});
        p.runner->Suspend(p.index, p.generation, {WaitKind::Child, 0, {}, {}});
    }
    void await_resume() const noexcept {}
};

// A frame routine: a coroutine that a component steps frame by frame. It does nothing until it is
// started with Behaviour::StartRoutine (or awaited from another routine), then runs synchronously
// up to its first wait.
class [[nodiscard]] Routine {
public:
    struct promise_type : detail::PromiseBase {
        bool failed = false;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        detail::FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept {
            failed = true;
            detail::LogCoroutineFailure(*this, std::current_exception());
        }
    };

    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() {
        if (h_) h_.destroy();  // never started
    }

    // Gives the frame to a runner; the Routine object is empty afterwards.
    CoroutineId Adopt(CoroutineRunner& runner, Handle owner) {
        auto h = std::exchange(h_, {});
        return runner.Create(h, h.promise(), CoroutineKind::Routine, owner);
    }

    // `co_await Sub()` inside a routine runs Sub on the same owner and continues when it ends.
    struct Awaiter;
    Awaiter operator co_await() &&;

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : h_(h) {}
    std::coroutine_handle<promise_type> h_;
};

struct Routine::Awaiter {
    Routine routine;
    CoroutineId child;
    bool await_ready() const noexcept { return false; }
    template <class P>
    bool await_suspend(std::coroutine_handle<P> h) {
        auto& p = static_cast<detail::PromiseBase&>(h.promise());
        CoroutineRunner& runner = *p.runner;
        child = routine.Adopt(runner, runner.OwnerOf({p.index, p.generation}));
        runner.Start(child);
        if (!runner.IsAlive(child)) return false;
        runner.SetContinuation(child, {p.index, p.generation});
        p.runner->Suspend(p.index, p.generation, {WaitKind::Child, 0, {}, {}});
        return true;
    }
    void await_resume() const noexcept {}
};

inline Routine::Awaiter Routine::operator co_await() && { return Awaiter{std::move(*this), {}}; }

}  // namespace engine
