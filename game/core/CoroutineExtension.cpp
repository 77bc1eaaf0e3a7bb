/*
 * Wraps a routine in a start record, raises the matching event with it, and returns the handle its
 * handlers left there.
 */
#include "game/core/CoroutineExtension.h"

namespace Brakka::Extensions::Coroutines {

engine::RoutineHandle CoroutineExtension::StartCoroutine(engine::Routine thisEnumerator) {
    RoutineStart start(std::move(thisEnumerator));
    OnRoutineManager.Invoke(start);
    return start.handle;  // a routine no handler took is dropped unstarted here
}

engine::RoutineHandle CoroutineExtension::StartCoroutine(engine::Routine thisEnumerator, engine::Behaviour& behaviour) {
    RoutineStart start(std::move(thisEnumerator));
    // The behaviour travels with the record, so a handler knows which object the routine was
    // started for.
    OnRoutineLocal.Invoke(start, behaviour);
    return start.handle;
}

void CoroutineExtension::StopAllCoroutine(engine::Behaviour& behaviour) { OnStopCoroutineBehaviour.Invoke(behaviour); }

}  // namespace Brakka::Extensions::Coroutines
