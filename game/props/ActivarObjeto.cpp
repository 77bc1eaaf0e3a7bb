/*
 * Reveals an object on the player's first entry into the trigger, then moves it frame by frame to
 * a destination and destroys it there. OnTriggerEnter does the one-time part and starts
 * MoverObjeto, which runs until arrival or until either reference is gone.
 */
#include "game/props/ActivarObjeto.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Collider.h"
#include "engine/routines/Wait.h"
#include "game/props/PropCheck.h"

PB_REGISTER_COMPONENT(ActivarObjeto)

void ActivarObjeto::Describe(engine::Fields& f) {
    f.Field("objetoAActivar", objetoAActivar);
    f.Field("puntoDestino", puntoDestino);
    f.Field("velocidadMovimiento", velocidadMovimiento);
}

void ActivarObjeto::OnValidate() {
    PropCheck::Require(*this, "objetoAActivar", static_cast<bool>(objetoAActivar));
    PropCheck::Require(*this, "puntoDestino", static_cast<bool>(puntoDestino));
}

void ActivarObjeto::OnTriggerEnter(engine::Collider& other) {
    if (activado_ || !other.CompareTag("Player")) return;
    // Set before the object is checked, so an entry with no object to show also uses up the one
    // firing.
    activado_ = true;
    engine::GameObject* shown = objetoAActivar.Get();
    if (!shown) return;
    shown->SetActive(true);
    StartRoutine(MoverObjeto());
}

engine::Routine ActivarObjeto::MoverObjeto() {
    while (true) {
        // Both are looked up again each frame, because either can be destroyed while the routine
        // waits.
        engine::GameObject* moved = objetoAActivar.Get();
        engine::Transform* destination = puntoDestino.Get();
        if (!moved || !destination) co_return;  // no point to go to: it stays where it was shown
        engine::Transform& t = moved->transform();
        // Arrival is seen one frame after reaching the point.
        if (engine::Vec3::Equal(t.position(), destination->position())) {
            world().Destroy(moved);
            co_return;
        }
        // At speed 5 and a frame of 0.02 s each step is 0.1 units. MoveTowards does not overshoot,
        // so the equality test above can succeed.
        t.SetPosition(engine::Vec3::MoveTowards(t.position(), destination->position(),
                                                velocidadMovimiento * world().time().deltaTime));
        co_await engine::NextFrame();
    }
}
