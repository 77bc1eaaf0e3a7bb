#pragma once

#include <memory>

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Ref.h"
#include "game/enemies/EnemyWeaponType.h"

namespace Enemies {

// The marker on each body model of a gunman: which body it is and the animator that drives it, so
// the gunman can find the controller of the body it wears.
class EnemyWeaponTypeSelector : public engine::Behaviour {
    PB_COMPONENT(EnemyWeaponTypeSelector)
public:
    // An immutable (type, animator) pair, a fresh one per call.
    struct EnemyType {
        const EnemyWeaponType enemyWeaponType;
        const engine::Ref<engine::Animator> animator;
    };

    EnemyWeaponType enemyWeaponType = EnemyWeaponType::Moreno;
    engine::Ref<engine::Animator> thisAnimator;

    void Describe(engine::Fields& f) override;

    std::shared_ptr<const EnemyType> GetEnemyType() const;
    // Shows or hides this body; for scene wiring.
    void Select();
    void UnSelect();
};

}  // namespace Enemies
