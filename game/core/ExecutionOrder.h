#pragma once

// Start-up priorities of the library's components: a lower value wakes earlier; components that
// set none have 0.
class ExecutionOrder {
public:
    static constexpr int PRIORITY_CLEANER = -110;
    static constexpr int PRIORITY_LOADER = -80;
    static constexpr int PRIORITY_MANAGER = -50;
    static constexpr int PRIORITY_PLAYER = -30;
};
