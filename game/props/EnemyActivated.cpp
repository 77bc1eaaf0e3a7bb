/*
 * Routes collisions and trigger entries into one method, ActivarEnemigos, which checks the tag of
 * whatever touched and then activates the listed objects.
 */
#include "game/props/EnemyActivated.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/data/Fields.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/props/PropCheck.h"

PB_REGISTER_COMPONENT(EnemyActivated)

void EnemyActivated::Describe(engine::Fields& f) { f.Field("objectsToActivate", objectsToActivate); }

void EnemyActivated::OnValidate() { PropCheck::RequireList(*this, "objectsToActivate", objectsToActivate); }

void EnemyActivated::OnCollisionEnter(engine::Collision& collision) { ActivarEnemigos(collision.gameObject()); }

void EnemyActivated::OnTriggerEnter(engine::Collider& other) { ActivarEnemigos(&other.gameObject()); }

void EnemyActivated::ActivarEnemigos(const engine::GameObject* toucher) {
    // A collision hands over a pointer, so it is tested for null before the tag is read.
    if (!toucher || !toucher->CompareTag("Player")) return;
    // Entries that no longer resolve to an object are skipped; the rest still wake.
    for (auto& ref : objectsToActivate)
        if (auto* o = ref.Get()) o->SetActive(true);
}
