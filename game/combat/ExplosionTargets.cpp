/*
 * Finds the colliders an explosion reaches and tells whether each one stands for the player or for
 * another fighter.
 */
#include "game/combat/ExplosionTargets.h"

#include "engine/physics/Physics.h"
#include "game/player/Player.h"

using DefaultNamespace::IDamagable;

IDamagable* ExplosionTargets::PlayerAt(const engine::Collider& collider) {
    return collider.gameObject().GetComponentInParent<Script::Player>();
}

IDamagable* ExplosionTargets::EnemyAt(const engine::Collider& collider) {
    auto* damagable = collider.gameObject().GetComponent<IDamagable>();
    // The player is an IDamagable as well; without this test a caller asking both questions would
    // hurt it twice through one collider.
    if (dynamic_cast<Script::Player*>(damagable)) return nullptr;
    return damagable;
}

std::vector<engine::Ref<engine::Collider>> ExplosionTargets::InRange(const engine::Vector3& center, float radius,
                                                                     engine::LayerMask mask) {
    std::vector<engine::Ref<engine::Collider>> found;
    // Written as a negated comparison so that a NaN radius is turned away along with zero and
    // negative ones.
    if (!(radius > 0)) return found;  // an unthrown grenade reaches nothing
    for (engine::Collider* c : engine::Physics::OverlapSphere(center, radius, mask)) found.emplace_back(c);
    return found;
}

