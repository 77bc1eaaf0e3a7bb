/*
 * Turns each collision with an object tagged "Wall" into a timed show-and-hide routine.
 */
#include "game/props/Mensaje.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/data/Fields.h"
#include "engine/physics/Collision.h"
#include "engine/routines/Wait.h"
#include "game/props/PropCheck.h"

PB_REGISTER_COMPONENT(Mensaje)

void Mensaje::Describe(engine::Fields& f) {
    f.Field("objectToActivate", objectToActivate);
    f.Field("activeTime", activeTime);
}

void Mensaje::OnValidate() { PropCheck::Require(*this, "objectToActivate", static_cast<bool>(objectToActivate)); }

void Mensaje::OnCollisionEnter(engine::Collision& collision) {
    engine::GameObject* other = collision.gameObject();
    if (other && other->CompareTag("Wall")) StartRoutine(MostrarMensaje());
}

// Each hit runs its own timer: with activeTime 3, hits at 0 and 2 s hide the object at 3 s, and
// the hide at 5 s finds it hidden already.
engine::Routine Mensaje::MostrarMensaje() {
    if (auto* shown = objectToActivate.Get()) shown->SetActive(true);
    co_await engine::Seconds(activeTime);
    if (auto* shown = objectToActivate.Get()) shown->SetActive(false);
}
