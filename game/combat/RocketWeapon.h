#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/routines/Task.h"

// The rocket prop the final boss carries on his back. It rides along kinematic, without gravity
// and with its collider off; when the battle ends it is thrown off and tumbles to the ground.
class RocketWeapon : public engine::Behaviour {
    PB_COMPONENT(RocketWeapon)
public:
    // Seconds the rocket flies clear of the boss before its collider is switched on.
    static constexpr float kColliderDelay = 0.3f;

    engine::Ref<engine::CapsuleCollider> capsuleCollider;
    engine::Ref<engine::Rigidbody> rigidbody;

    void Describe(engine::Fields& f) override;

    // Fire and forget; it is tied to the rocket, so a rocket removed meanwhile simply stops.
    engine::Task DetachRocket(engine::Vector3 direction);
};

