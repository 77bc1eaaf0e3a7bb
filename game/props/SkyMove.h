#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"

// Turns the scene's sky at skyRotation degrees per second of game time.
class SkyMove : public engine::Behaviour {
    PB_COMPONENT(SkyMove)
public:
    void Describe(engine::Fields& f) override;
    void Update() override;

    float skyRotation() const { return skyRotation_; }
    void SetSkyRotation(float degreesPerSecond) { skyRotation_ = degreesPerSecond; }

private:
    float skyRotation_ = 0;
};
