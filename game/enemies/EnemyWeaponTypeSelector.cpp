/*
 * Ties a body model to its type and animator, and lets scene wiring show or hide that model by
 * switching its whole object on or off.
 */
#include "game/enemies/EnemyWeaponTypeSelector.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/GameObject.h"
#include "engine/data/Fields.h"

namespace Enemies {

PB_REGISTER_COMPONENT(EnemyWeaponTypeSelector)

void EnemyWeaponTypeSelector::Describe(engine::Fields& f) {
    f.Field("enemyWeaponType", enemyWeaponType);
    f.Field("thisAnimator", thisAnimator);
    f.Method("Select", &EnemyWeaponTypeSelector::Select);
    f.Method("UnSelect", &EnemyWeaponTypeSelector::UnSelect);
}

// Copies both fields, so a later change to the selector does not reach a pair already handed out.
std::shared_ptr<const EnemyWeaponTypeSelector::EnemyType> EnemyWeaponTypeSelector::GetEnemyType() const {
    return std::make_shared<const EnemyType>(EnemyType{enemyWeaponType, thisAnimator});
}

void EnemyWeaponTypeSelector::Select() { gameObject().SetActive(true); }

void EnemyWeaponTypeSelector::UnSelect() { gameObject().SetActive(false); }

}  // namespace Enemies
