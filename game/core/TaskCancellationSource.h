#pragma once

#include <optional>

#include "engine/routines/CancellationToken.h"

namespace Core {

// One cancellation source at a time for its owner's timed work. CreateCancellationSource starts a
// period of work, Destroy cancels it, and the value converts to the token the owner's waits carry.
// The owner keeps it as a field and uses it in place; a period of work is never shared by copying:
// a copy starts out never created, and assigning one leaves the target's own period alone (so a
// record holding one can still be copied by Instantiate).
class TaskCancellationSource {
public:
    TaskCancellationSource() = default;
    TaskCancellationSource(const TaskCancellationSource&) {}
    TaskCancellationSource& operator=(const TaskCancellationSource&) { return *this; }

    // Releases the previous source without cancelling it: waits that hold its token go on.
    void CreateCancellationSource();
    // Cancels and releases the current source; nothing when none is held or it is already stopped.
    void Destroy();

    // True from CreateCancellationSource until the next Destroy that acts; routines ending by
    // themselves do not clear it. Per-frame loops test it at the top of every pass.
    bool IsTokenWorking() const { return isWorking; }

    // The empty token (never cancelled) before the first creation; after Destroy, the cancelled one.
    operator engine::CancellationToken() const { return cancellationToken; }

private:
    std::optional<engine::CancellationTokenSource> cancellationTokenSource;
    engine::CancellationToken cancellationToken;
    bool isDisposed = false;
    bool isWorking = false;
};

}  // namespace Core
