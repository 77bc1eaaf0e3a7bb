/*
 * Places each new task with the runner of its world and reports exceptions that escape a routine
 * or task.
 */
#include "engine/routines/Task.h"

#include <cstdlib>

#include "engine/core/Guard.h"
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
    // Without an owner or a running frame the handle is empty, and no KillOwner reaches the task.
    Handle ownerHandle = owner ? owner->handle() : runner.CurrentOwner();
    return runner.Create(h, promise, CoroutineKind::Task, ownerHandle);
}

void detail::LogCoroutineFailure(const PromiseBase& promise, std::exception_ptr error) {
    if (!error) return;
    const CoroutineRunner* runner = promise.runner;
    // Rethrowing inside Guard lets the stored exception be handled like one thrown there directly.
    Guard(
        [&] {
            return (runner ? runner->NameOf({promise.index, promise.generation}) : std::string("a routine"));
        },
        [&] { std::rethrow_exception(error); });
}

}  // namespace engine
