#include "game/combat/Pickable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"

void Pickable::Describe(engine::Fields& f) {
    f.Field("tagToDetect", tagToDetect);
    f.Field("hasParticles", hasParticles);
    f.Field("particleSystem", particleSystem);
}

void Pickable::Awake() {
    // A pickup cannot work without its trigger sphere: give it the authoring default.
    if (!GetComponent<engine::SphereCollider>()) {
        auto* sphere = gameObject().AddComponent<engine::SphereCollider>();
        sphere->SetIsTrigger(true);
        sphere->SetRadius(0.5f);
    }
    _audioSource = GetComponentInChildren<engine::AudioSource>();
}

void Pickable::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag(tagToDetect)) return;
    engine::World& w = world();
    if (hasParticles)
        if (engine::ParticleSystem* effect = particleSystem.Get()) {
            effect->Play();
            effect->transform().SetParent(nullptr);
            w.Destroy(&effect->gameObject(), effect->duration());
        }
    if (engine::AudioSource* sound = _audioSource.Get()) {
        // A sound authored on the pickup itself dies with it; detaching it would detach the pickup.
        if (&sound->gameObject() != &gameObject()) {
            sound->transform().SetParent(nullptr);
            // No clip means nothing to wait for, and the pickup is still collected.
            w.Destroy(&sound->gameObject(), sound->clip() ? sound->clip()->length() : 0.0f);
        }
        if (sound->clip()) sound->Play();
    }
    PickUp();
}
