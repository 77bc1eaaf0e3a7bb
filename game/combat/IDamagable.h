#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace DefaultNamespace {

// Whatever can be hurt. The victim decides whether a hit counts and passes it to its Health.
class IDamagable {
public:
    virtual ~IDamagable() = default;
    // `damageCauser` is the attacker's object (weapon, enemy, explosive, player), or none; it is weak
    // because the attacker may be gone by the time the hit lands (a grenade's thrower).
    virtual void TakeDamage(float damage, engine::Ref<engine::GameObject> damageCauser) = 0;
};

}  // namespace DefaultNamespace
