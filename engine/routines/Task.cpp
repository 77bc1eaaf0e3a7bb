#include "engine/routines/Task.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

CoroutineId detail::RegisterTask(std::coroutine_handle<> h, PromiseBase& promise, Behaviour* owner) {
    World* world = owner ? &owner->world() : World::Current();
    if (!world) {
        Log::Error("an async task was started with no world to run it");
        std::abort();
    }
    CoroutineRunner& runner = world->runner();
    Handle ownerHandle = owner ? owner->handle() : runner.CurrentOwner();
    return runner.Create(h, promise, CoroutineKind::Task, ownerHandle);
}

void detail::LogCoroutineFailure(std::exception_ptr error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Error(std::string("a routine failed and was stopped: ") + e.what());
    } catch (...) {
        Log::Error("a routine failed and was stopped");
    }
}

}  // namespace engine
