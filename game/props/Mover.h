#pragma once

#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"

// Waits esperaInicial seconds, then goes from point to point (world positions), resting
// esperaPuntos seconds at each, with the animator's bool "Moving" on while it travels. After the
// last point it goes on from the eighth point (index 7) round to the last for good; with seven
// points or fewer there is no eighth point, and it rests at its last.
class Mover : public engine::Behaviour {
    PB_COMPONENT(Mover)
public:
    static constexpr int kLoopFrom = 7;

    float esperaInicial = 1;
    float esperaPuntos = 1;
    float velocidad = 1;
    std::vector<engine::Vector3> puntos = std::vector<engine::Vector3>(5, engine::Vector3(0, 0, 0));

    void Describe(engine::Fields& f) override;
    void OnValidate() override;
    void Start() override;
    void Update() override;

    int puntoActual() const { return puntoActual_; }
    bool enMovimiento() const { return enMovimiento_; }
    bool finished() const { return puntoActual_ >= static_cast<int>(puntos.size()); }

private:
    void SetMoving(bool moving);

    int puntoActual_ = 0;
    float tiempoEspera_ = 0;
    bool enMovimiento_ = false;
    engine::Ref<engine::Animator> animator_;
};
