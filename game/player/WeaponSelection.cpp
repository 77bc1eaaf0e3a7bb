/*
 * Steps through the weapon list one place at a time, on a key press or a call from outside, and
 * tells listeners which weapon is now in use. Both directions end in ChangeWeapon, which asks
 * MayChange first and then moves indexSelected and currentWeapon together. Awake finds the player
 * and combat components that MayChange consults.
 */
#include "game/player/WeaponSelection.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/StateHasher.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "game/player/PlayerCombat.h"

namespace DefaultNamespace {

PB_REGISTER_COMPONENT(WeaponSelection)

void WeaponSelection::Describe(engine::Fields& f) {
    f.Field("currentWeapon", currentWeapon);
    f.Field("weaponBases", weaponBases);
    f.Field("indexSelected", indexSelected);
    f.Method("ChangeWeaponToTheRight", &WeaponSelection::ChangeWeaponToTheRight);
    f.Method("ChangeWeaponToTheLeft", &WeaponSelection::ChangeWeaponToTheLeft);
}

void WeaponSelection::OnValidate() {
    const std::string where = "WeaponSelection on '" + gameObject().name() + "'";
    if (weaponBases.empty()) {
        engine::Log::Error(where + ": field 'weaponBases' is empty; weapon changes are ignored");
        return;
    }
    // The range is tested first because the next branch indexes the list with it. Problems are
    // logged here, not repaired.
    if (indexSelected < 0 || indexSelected >= static_cast<int>(weaponBases.size()))
        engine::Log::Error(where + ": field 'indexSelected' " + std::to_string(indexSelected) +
                           " is outside 'weaponBases'");
    else if (weaponBases[indexSelected] != currentWeapon)
        engine::Log::Warning(where + ": field 'currentWeapon' is not weaponBases[indexSelected]");
}

void WeaponSelection::Awake() {
    player = GetComponent<Script::Player>();
    combat = GetComponent<PlayerCombat>();
}

void WeaponSelection::Update() {
    const engine::Input& input = world().input();
    if (input.GetKeyDown("e")) ChangeWeaponToTheRight();
    if (input.GetKeyDown("q")) ChangeWeaponToTheLeft();
}

// A missing player, weapon or combat component forbids nothing: each test applies only when its
// reference resolves.
bool WeaponSelection::MayChange() const {
    if (const Script::Player* p = player.Get()) {
        if (const Health* h = p->health.Get(); h && h->IsDead()) return false;
        if (p->isRolling || p->stopPlayer()) return false;
    }
    if (const WeaponBase* w = currentWeapon.Get(); w && !w->allowToAttack) return false;  // a swing is under way
    if (const PlayerCombat* c = combat.Get(); c && c->isThrowingGrenade) return false;
    return true;
}

void WeaponSelection::ChangeWeapon(int step) {
    if (!MayChange()) return;
    const int count = static_cast<int>(weaponBases.size());
    if (count == 0) return;  // reported at load
    // Wraps at both ends: with 3 weapons, 2 + 1 = 3 becomes 0 and 0 - 1 = -1 becomes 2. An index
    // loaded out of range is brought back into the list the same way.
    indexSelected += step;
    if (indexSelected >= count) indexSelected = 0;
    if (indexSelected < 0) indexSelected = count - 1;
    currentWeapon = weaponBases[indexSelected];
    // Raised last, so listeners that read this component see the new weapon.
    OnWeaponChange.Invoke(currentWeapon.Get());
}

void WeaponSelection::HashState(engine::StateHasher& h) const {
    h.Add(static_cast<int64_t>(indexSelected));
}

}  // namespace DefaultNamespace

