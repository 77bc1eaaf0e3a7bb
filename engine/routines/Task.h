#pragma once

#include <coroutine>
#include <type_traits>

#include "engine/routines/Routine.h"

namespace engine {

class Behaviour;

namespace detail {
// Registers a new task with its owner's world (or the current world). Without an owner, a task
// started from inside another routine or task inherits that one's owner.
CoroutineId RegisterTask(std::coroutine_handle<> h, PromiseBase& promise, Behaviour* owner);
}  // namespace detail

// An async task: a coroutine that runs synchronously up to its first wait when it is called, then
// resumes from the world's resumption stage. Its waits carry cancellation tokens; cancelling ends it
// at its current wait. Its owner is the component whose member function it is (or the component
// passed first); destroying the owner drops the task, so it never touches a destroyed object.
// Deactivating the owner does not stop it.
class [[nodiscard]] Task {
public:
    struct promise_type : detail::PromiseBase {
        bool failed = false;
        Behaviour* owner = nullptr;

        promise_type() = default;
        template <class Self, class... Args>
        explicit promise_type(Self& self, Args&...) {
            using S = std::remove_cvref_t<Self>;
            if constexpr (std::is_class_v<S> && std::is_base_of_v<Behaviour, S>)
                owner = const_cast<S*>(&self);
        }

        Task get_return_object() {
            auto h = std::coroutine_handle<promise_type>::from_promise(*this);
            CoroutineId id = detail::RegisterTask(h, *this, owner);
            return Task(id, runner);
        }
        struct StartNow {
            bool await_ready() const noexcept { return false; }
            bool await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                p.runner->MarkRunning({p.index, p.generation});
                return false;  // run the body at once
            }
            void await_resume() const noexcept {}
        };
        StartNow initial_suspend() noexcept { return {}; }
        detail::FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept {
            failed = true;
            detail::LogCoroutineFailure(*this, std::current_exception());
        }
    };

    // Fire and forget: the task runs on by itself (it already does; this documents the intent).
    void Forget() const noexcept {}
    bool IsDone() const { return !runner_ || !runner_->IsAlive(id_); }
    CoroutineId id() const { return id_; }

    bool await_ready() const noexcept { return IsDone(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        auto& p = static_cast<detail::PromiseBase&>(h.promise());
        runner_->SetContinuation(id_, {p.index, p.generation});
        p.runner->Suspend(p.index, p.generation, {WaitKind::Child, 0, {}, {}});
    }
    void await_resume() const noexcept {}

private:
    Task(CoroutineId id, CoroutineRunner* runner) : id_(id), runner_(runner) {}
    CoroutineId id_;
    CoroutineRunner* runner_ = nullptr;
};

}  // namespace engine
