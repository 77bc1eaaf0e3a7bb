#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Ref.h"

// A figure that keeps behind the player along its own facing, at the horizontal distance it has,
// held within distanciaMinima..distanciaMaxima, turning toward the player.
class SeguirJugador : public engine::Behaviour {
    PB_COMPONENT(SeguirJugador)
public:
    engine::Ref<engine::Transform> jugador;
    float velocidadSeguimiento = 5;  // authored; the placement rule overrides what it would do
    float velocidadRotacion = 2;
    float distanciaMinima = 2;
    float distanciaMaxima = 10;

    void Describe(engine::Fields& f) override;
    void OnValidate() override;
    void Update() override;
};
