/*
 * Shows or hides one object according to whether the player is inside the trigger. The enter and
 * exit events only set a flag; Update acts on it each frame, showing the object at once or
 * scheduling DesactivarObjeto.
 */
#include "game/props/ActivarDesactivarHojas.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/data/Fields.h"
#include "engine/physics/Collider.h"
#include "game/props/PropCheck.h"

PB_REGISTER_COMPONENT(ActivarDesactivarHojas)

void ActivarDesactivarHojas::Describe(engine::Fields& f) {
    f.Field("objetoParaActivar", objetoParaActivar);
    f.Field("rangoDeteccion", rangoDeteccion);
    f.Field("tiempoDesactivar", tiempoDesactivar);
    f.Method("DesactivarObjeto", &ActivarDesactivarHojas::DesactivarObjeto);
}

void ActivarDesactivarHojas::OnValidate() {
    PropCheck::Require(*this, "objetoParaActivar", static_cast<bool>(objetoParaActivar));
}

void ActivarDesactivarHojas::OnTriggerEnter(engine::Collider& other) {
    if (other.CompareTag("Player")) playerEnRango_ = true;
}

void ActivarDesactivarHojas::OnTriggerExit(engine::Collider& other) {
    if (other.CompareTag("Player")) playerEnRango_ = false;
}

void ActivarDesactivarHojas::Update() {
    if (playerEnRango_) {
        if (auto* shown = objetoParaActivar.Get()) shown->SetActive(true);
    } else {
        // This also runs before the player has ever entered, so an object that starts out visible
        // is hidden after the first 3 seconds at the default setting.
        Invoke(&ActivarDesactivarHojas::DesactivarObjeto, tiempoDesactivar);
    }
}

void ActivarDesactivarHojas::DesactivarObjeto() {
    if (auto* shown = objetoParaActivar.Get()) shown->SetActive(false);
}
