/*
 * Counts candy entering the trigger, with sound and particles at each hit; once the count reaches
 * collisionsToDestroy, it schedules its own destruction and spawns the prize at its position.
 */
#include "game/combat/CandyCollision.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Instantiate.h"

PB_REGISTER_COMPONENT(CandyCollision)

void CandyCollision::Describe(engine::Fields& f) {
    f.Field("soundEffect", soundEffect);
    f.Field("particleEffect", particleEffect);
    f.Field("collisionsToDestroy", collisionsToDestroy);
    f.Field("btcItemTemplate", btcItemTemplate);
}

void CandyCollision::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Candy")) return;
    const engine::Vector3 at = transform().position();
    if (soundEffect) engine::AudioSource::PlayClipAtPoint(soundEffect, at);
    auto* effect = particleEffect.Get();
    if (effect) effect->Play();

    ++currentCollisions_;
    // With collisionsToDestroy at 3, hits 1 and 2 stop here and the third goes on; a value of 0 or
    // less breaks on the first hit.
    if (currentCollisions_ < collisionsToDestroy) return;
    if (effect) effect->Play();
    world().Destroy(&gameObject(), kBreakSeconds);
    // A target authored without a prize just breaks.
    if (btcItemTemplate) engine::Instantiate(world(), btcItemTemplate, at, engine::Quaternion(1, 0, 0, 0));
}

