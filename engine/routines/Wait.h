#pragma once

#include <coroutine>
#include <functional>

#include "engine/routines/CancellationToken.h"

namespace engine {

// Child: waiting for an awaited routine or task to end (it resumes the waiter itself).
enum class WaitKind { NextFrame, ScaledSeconds, RealSeconds, Until, EndOfFrame, FixedStep, Child };

struct WaitSpec {
    WaitKind kind = WaitKind::NextFrame;
    double seconds = 0;
    std::function<bool()> until;
    CancellationToken token;
};

namespace detail {
// Every routine and task promise derives from this, so one awaiter serves both kinds.
struct PromiseBase {
    CoroutineRunner* runner = nullptr;
    uint32_t index = 0;
    uint32_t generation = 0;
    void Suspend(WaitSpec&& request);
};
}  // namespace detail

// The awaitable returned by every wait function.
struct [[nodiscard]] Wait {
    WaitSpec request;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        static_cast<detail::PromiseBase&>(h.promise()).Suspend(std::move(request));
    }
    void await_resume() const noexcept {}
};

// Frame routine waits.
inline Wait NextFrame() { return {{WaitKind::NextFrame, 0, {}, {}}}; }
inline Wait Seconds(double s) { return {{WaitKind::ScaledSeconds, s, {}, {}}}; }
inline Wait RealSeconds(double s) { return {{WaitKind::RealSeconds, s, {}, {}}}; }
inline Wait Until(std::function<bool()> pred) { return {{WaitKind::Until, 0, std::move(pred), {}}}; }
inline Wait EndOfFrame() { return {{WaitKind::EndOfFrame, 0, {}, {}}}; }
inline Wait FixedStep() { return {{WaitKind::FixedStep, 0, {}, {}}}; }

// Task waits carry a cancellation token.
inline Wait Delay(double seconds, CancellationToken token = {}) {
    return {{WaitKind::ScaledSeconds, seconds, {}, std::move(token)}};
}
inline Wait DelayReal(double milliseconds, CancellationToken token = {}) {
    return {{WaitKind::RealSeconds, milliseconds / 1000.0, {}, std::move(token)}};
}
inline Wait Yield(CancellationToken token = {}) { return {{WaitKind::NextFrame, 0, {}, std::move(token)}}; }
inline Wait WaitUntil(std::function<bool()> pred, CancellationToken token = {}) {
    return {{WaitKind::Until, 0, std::move(pred), std::move(token)}};
}

}  // namespace engine
