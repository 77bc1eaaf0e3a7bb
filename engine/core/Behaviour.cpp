/*
 * Passes a component's enabling, routines and timed calls on to its world and that world's routine
 * runner. Routines and timed calls are filed under the component's own handle, and that handle is
 * what later stops, cancels and queries go by.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Set before the world is told, so isActiveAndEnabled() already gives the new answer during
    // that call.
    enabled_ = enabled;
    world().OnEnabledChanged(*this);
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject().activeInHierarchy(); }

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (!gameObject().activeInHierarchy()) {
        Log::Warning("a routine cannot start on the inactive object \"" + gameObject().name() + "\"");
        return {};
    }
    CoroutineRunner& runner = world().runner();
    // The owner is given before Start, because the routine runs up to its first wait inside that
    // call.
    CoroutineId id = routine.Adopt(runner, handle());
    runner.Start(id);
    return {id, &runner};
}

void Behaviour::StopRoutine(RoutineHandle h) {
    // A handle without a runner is ignored, and so is one whose routine belongs to another
    // component.
    if (h.runner && h.runner->OwnerOf(h.id) == handle()) h.runner->Kill(h.id);
}

void Behaviour::StopAllRoutines() { world().runner().KillOwner(handle(), true); }

void Behaviour::AddTimedCall(const TimedCallKey& key, std::function<void()> call, float delay, float repeat,
                             const SourceLocation& where) {
    world().runner().AddTimedCall(handle(), key, std::move(call), delay, repeat, where);
}

void Behaviour::CancelTimedCall(const TimedCallKey* key) { world().runner().CancelTimedCalls(handle(), key); }

bool Behaviour::IsInvokingKey(const TimedCallKey* key) const {
    return world().runner().IsInvoking(handle(), key);
}

}  // namespace engine
