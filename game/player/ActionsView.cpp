/*
 * Switches the bullet counter on or off at each weapon change. Awake subscribes to the weapon
 * selection and OnDestroy unsubscribes; between events the counter keeps its last state.
 */
#include "game/player/ActionsView.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/data/Fields.h"
#include "game/combat/WeaponBase.h"

namespace DefaultNamespace {

PB_REGISTER_COMPONENT(ActionsView)

void ActionsView::Describe(engine::Fields& f) {
    f.Field("weaponSelection", weaponSelection);
    f.Field("weaponCounter", weaponCounter);
}

void ActionsView::Awake() {
    if (auto* selection = weaponSelection.Get())
        selection->OnWeaponChange.Add(this, &ActionsView::WeaponSelection_OnWeaponChange);
}

void ActionsView::OnDestroy() {
    if (auto* selection = weaponSelection.Get())
        selection->OnWeaponChange.Remove(this, &ActionsView::WeaponSelection_OnWeaponChange);
}

void ActionsView::WeaponSelection_OnWeaponChange(WeaponBase* weapon) {
    auto* counter = weaponCounter.Get();
    if (!counter || !weapon) return;
    // Tests for the bat alone, so a newly added weapon type shows the counter unless it is
    // excluded here too.
    counter->SetActive(weapon->weaponType != WeaponType::Bat);
}

}  // namespace DefaultNamespace
