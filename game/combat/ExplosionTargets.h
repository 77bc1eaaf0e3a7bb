#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"
#include "engine/physics/Collider.h"
#include "game/combat/IDamagable.h"

// Who an explosion hurts through each collider it touches. Grenades and mines share these rules,
// so a collider with nothing to hurt is skipped the same way by both.
class ExplosionTargets {
public:
    // The player character on the collider's object or on a parent of it; none otherwise.
    static DefaultNamespace::IDamagable* PlayerAt(const engine::Collider& collider);
    // A fighter (enemy or boss) on the collider's own object; the player never counts as one.
    static DefaultNamespace::IDamagable* EnemyAt(const engine::Collider& collider);
    // Every collider within `radius` of `center` on the layers of `mask` (triggers left out), as
    // weak references, so a hit that tears an object down cannot leave a dangling entry behind.
    static std::vector<engine::Ref<engine::Collider>> InRange(const engine::Vector3& center, float radius,
                                                              engine::LayerMask mask);
};

