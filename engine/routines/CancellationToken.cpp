/*
 * Marks the shared state as cancelled once, then ends each recorded wait through its runner,
 * skipping runners that are gone.
 */
#include "engine/routines/CancellationToken.h"

#include "engine/routines/CoroutineRunner.h"

namespace engine {

void CancellationTokenSource::Cancel() {
    if (state_->cancelled) return;
    state_->cancelled = true;
    // The list is moved out first, so the loop does not depend on state_->waiters while runners
    // are called.
    auto waiters = std::move(state_->waiters);
    state_->waiters.clear();
    for (auto& w : waiters) {
        auto runner = w.runner.lock();
        if (runner && *runner) (*runner)->CancelWait(w.index, w.generation, w.waitSeq);
    }
}

}  // namespace engine
