/*
 * Turns the carried prop into a free physics body: it leaves its parent, gets a push and a spin,
 * and becomes solid after a short delay.
 */
#include "game/combat/RocketWeapon.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/Transform.h"
#include "engine/data/Fields.h"
#include "engine/routines/Wait.h"

PB_REGISTER_COMPONENT(RocketWeapon)

void RocketWeapon::Describe(engine::Fields& f) {
    f.Field("capsuleCollider", capsuleCollider);
    f.Field("rigidbody", rigidbody);
}

engine::Task RocketWeapon::DetachRocket(engine::Vector3 direction) {
    transform().SetParent(nullptr);
    const engine::Vector3 up(0, 1, 0);
    if (auto* body = rigidbody.Get()) {
        body->SetUseGravity(true);
        // A kinematic body ignores forces, so this has to come before the impulses below.
        body->SetIsKinematic(false);
        // A direction of (1, 0, 0) gives an impulse of (4, 5, 0).
        body->AddForce(up * 5.0f + direction * 4.0f, engine::ForceMode::Impulse);
        body->AddTorque(up + direction * 4.0f, engine::ForceMode::Impulse);
    }
    co_await engine::Delay(kColliderDelay);
    if (auto* capsule = capsuleCollider.Get()) {
        capsule->SetEnabled(true);
        capsule->SetIsTrigger(false);
    }
}

