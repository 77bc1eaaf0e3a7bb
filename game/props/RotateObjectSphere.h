#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/math/MathTypes.h"

// Spins an object in place: rotationSpeed degrees per second about its own x, y and z axes.
class RotateObjectSphere : public engine::Behaviour {
    PB_COMPONENT(RotateObjectSphere)
public:
    engine::Vector3 rotationSpeed{0, 100, 0};

    void Describe(engine::Fields& f) override;
    void Update() override;
};
