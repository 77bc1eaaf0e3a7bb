#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// Shows an object (falling leaves) while the player is inside the trigger, and hides it
// tiempoDesactivar seconds after the player leaves. Each frame outside schedules one more hiding;
// none is called off, so for a while after the player comes back the object flickers.
class ActivarDesactivarHojas : public engine::Behaviour {
    PB_COMPONENT(ActivarDesactivarHojas)
public:
    engine::Ref<engine::GameObject> objetoParaActivar;
    float rangoDeteccion = 5;  // for the editor only: the trigger's size is the range in play
    float tiempoDesactivar = 3;

    void Describe(engine::Fields& f) override;
    void OnValidate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void Update() override;

    bool playerEnRango() const { return playerEnRango_; }

private:
    void DesactivarObjeto();

    bool playerEnRango_ = false;
};
