#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class CoroutineRunner;

namespace detail {
// Shared by a source and its tokens, so a token stays valid after its source is released.
struct CancellationState {
    struct Waiter {
        std::weak_ptr<CoroutineRunner*> runner;
        uint32_t index;
        uint32_t generation;
        uint64_t waitSeq;
    };
    bool cancelled = false;
    std::vector<Waiter> waiters;
    size_t compactAt = 16;
};
}  // namespace detail

// A token carried by waits. The empty token is never cancelled.
class CancellationToken {
public:
    CancellationToken() = default;
    static CancellationToken None() { return {}; }

    bool IsCancellationRequested() const { return state_ && state_->cancelled; }
    bool CanBeCanceled() const { return state_ != nullptr; }
    bool operator==(const CancellationToken& o) const { return state_ == o.state_; }

private:
    friend class CancellationTokenSource;
    friend class CoroutineRunner;
    explicit CancellationToken(std::shared_ptr<detail::CancellationState> s) : state_(std::move(s)) {}
    std::shared_ptr<detail::CancellationState> state_;
};

// Cancelling a source ends, silently and at once, every wait that holds one of its tokens; the
// waiting routine runs no further step. Releasing a source without cancelling it ends nothing.
class CancellationTokenSource {
public:
    CancellationTokenSource() : state_(std::make_shared<detail::CancellationState>()) {}

    CancellationToken Token() const { return CancellationToken(state_); }
    bool IsCancellationRequested() const { return state_->cancelled; }
    void Cancel();

private:
    std::shared_ptr<detail::CancellationState> state_;
};

}  // namespace engine
