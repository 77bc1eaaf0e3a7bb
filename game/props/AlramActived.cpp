/*
 * Runs an animator for a limited time after a collision with the player or an enemy. Start
 * switches it off, and each accepted collision starts ActivarAlarma, which switches it on, waits
 * and switches it off.
 */
#include "game/props/AlramActived.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/GameObject.h"
#include "engine/data/Fields.h"
#include "engine/physics/Collision.h"
#include "engine/routines/Wait.h"

PB_REGISTER_COMPONENT(AlramActived)

void AlramActived::Describe(engine::Fields& f) {
    f.Field("animator", animator);
    f.Field("activeDuration", activeDuration);
}

void AlramActived::Start() {
    if (!animator) animator = GetComponent<engine::Animator>();
    if (auto* a = animator.Get()) a->SetEnabled(false);
}

void AlramActived::OnCollisionEnter(engine::Collision& collision) {
    engine::GameObject* other = collision.gameObject();
    if (!other || !(other->CompareTag("Player") || other->CompareTag("Enemy"))) return;
    StartRoutine(ActivarAlarma());
}

engine::Routine AlramActived::ActivarAlarma() {
    if (auto* a = animator.Get()) a->SetEnabled(true);
    // Bumps at seconds 0 and 2 with a duration of 3 end the animation at second 3, not 5.
    co_await engine::Seconds(activeDuration);
    if (auto* a = animator.Get()) a->SetEnabled(false);
}
