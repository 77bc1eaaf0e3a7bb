#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"

namespace engine {
class Collider;
}

// The first time the player walks into the trigger, shows an object and slides it to a point,
// where it vanishes. Fires once per lifetime.
class ActivarObjeto : public engine::Behaviour {
    PB_COMPONENT(ActivarObjeto)
public:
    engine::Ref<engine::GameObject> objetoAActivar;
    engine::Ref<engine::Transform> puntoDestino;
    float velocidadMovimiento = 5;

    void Describe(engine::Fields& f) override;
    void OnValidate() override;
    void OnTriggerEnter(engine::Collider& other) override;

    bool activado() const { return activado_; }

private:
    engine::Routine MoverObjeto();

    bool activado_ = false;
};
