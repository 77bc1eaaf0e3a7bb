#pragma once

#include <optional>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/routines/Routine.h"

namespace Brakka::Extensions::Coroutines {

// A front for starting and stopping frame routines whose work is done by whoever handles its events.
// With no handler, a start gives no handle and the routine never runs.
class CoroutineExtension {
public:
    // What a start handler receives: the routine (one handler takes it and starts it) and the handle
    // given back to the caller. Each handler that starts something sets `handle`; the caller gets the
    // handle the last handler left there.
    class RoutineStart {
    public:
        explicit RoutineStart(engine::Routine routine) : routine_(std::move(routine)) {}
        bool HasRoutine() const { return routine_.has_value(); }
        // The routine, once; later calls give none.
        std::optional<engine::Routine> TakeRoutine() {
            std::optional<engine::Routine> taken = std::move(routine_);
            routine_.reset();
            return taken;
        }

        engine::RoutineHandle handle;

    private:
        std::optional<engine::Routine> routine_;
    };

    static inline engine::Event<RoutineStart&> OnRoutineManager;
    static inline engine::Event<RoutineStart&, engine::Behaviour&> OnRoutineLocal;
    static inline engine::Event<engine::RoutineHandle, engine::Behaviour&> OnStopCoroutine;  // raised by no call here
    static inline engine::Event<engine::Behaviour&> OnStopCoroutineBehaviour;

    static engine::RoutineHandle StartCoroutine(engine::Routine thisEnumerator);
    static engine::RoutineHandle StartCoroutine(engine::Routine thisEnumerator, engine::Behaviour& behaviour);
    static void StopAllCoroutine(engine::Behaviour& behaviour);
};

}  // namespace Brakka::Extensions::Coroutines
