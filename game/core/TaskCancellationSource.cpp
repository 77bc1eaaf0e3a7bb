#include "game/core/TaskCancellationSource.h"

namespace Core {

void TaskCancellationSource::CreateCancellationSource() {
    isDisposed = false;
    isWorking = true;
    // Tokens share their state with the source, so releasing it leaves the old waits intact.
    cancellationTokenSource.reset();
    cancellationTokenSource.emplace();
    cancellationToken = cancellationTokenSource->Token();
}

void TaskCancellationSource::Destroy() {
    if (!cancellationTokenSource || isDisposed) return;
    cancellationTokenSource->Cancel();
    cancellationTokenSource.reset();
    isDisposed = true;
    isWorking = false;
}

}  // namespace Core
