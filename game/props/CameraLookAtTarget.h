#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Ref.h"

// Names the object the credits camera is meant to face; it does nothing with it.
class CameraLookAtTarget : public engine::Behaviour {
    PB_COMPONENT(CameraLookAtTarget)
public:
    engine::Ref<engine::Transform> target;

    void Describe(engine::Fields& f) override;
};
