/*
 * Runs a timed trap on another object. Start looks up the target's components and switches its
 * sphere off, the first player collider to enter starts Fire, and Fire steps through the sequence,
 * reading each weak reference afresh after a wait because the target may be gone by then.
 */
#include "game/combat/AreaEffect.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/routines/Wait.h"

PB_REGISTER_COMPONENT(AreaEffect)

void AreaEffect::Describe(engine::Fields& f) {
    f.Field("targetObject", targetObject);
    f.Field("colliderActiveTime", colliderActiveTime);
    f.Field("activationSound", activationSound);
    f.Field("animationName", animationName);
    f.Field("animationDelay", animationDelay);
}

void AreaEffect::Start() {
    engine::GameObject* target = targetObject.Get();
    if (!target) return;  // a trap authored without its target fires into nothing
    sphereCollider_ = target->GetComponent<engine::SphereCollider>();
    audioSource_ = target->AddComponent<engine::AudioSource>();
    animator_ = target->GetComponent<engine::Animator>();
    if (activationSound) audioSource_->SetClip(activationSound);
    if (auto* sphere = sphereCollider_.Get()) sphere->SetEnabled(false);
}

void AreaEffect::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player") || hasTriggered_) return;
    // Set before the routine starts and not cleared afterwards, so a second player collider or a
    // later visit does nothing.
    hasTriggered_ = true;
    StartRoutine(Fire());
}

engine::Routine AreaEffect::Fire() {
    // A target without a sphere still gets its sound and, later, its animation.
    if (auto* sphere = sphereCollider_.Get()) sphere->SetEnabled(true);
    if (auto* source = audioSource_.Get(); source && activationSound) source->Play();
    co_await engine::Seconds(colliderActiveTime);
    if (auto* sphere = sphereCollider_.Get()) sphere->SetEnabled(false);
    // This delay starts once the sphere is off: with the defaults the animation plays 5 + 2 = 7
    // seconds after the trigger.
    co_await engine::Seconds(animationDelay);
    if (auto* a = animator_.Get()) a->Play(animationName);
}

