#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"

// Shows a message for activeTime seconds each time its body hits a wall.
class Mensaje : public engine::Behaviour {
    PB_COMPONENT(Mensaje)
public:
    engine::Ref<engine::GameObject> objectToActivate;
    float activeTime = 3;

    void Describe(engine::Fields& f) override;
    void OnValidate() override;
    void OnCollisionEnter(engine::Collision& collision) override;

private:
    engine::Routine MostrarMensaje();
};
