#pragma once

// Weapon selection cycles the weapons of the player's combat; it compiles once the weapons are in
// the build.

#include "game/player/Player.h"

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/combat/WeaponBase.h"

namespace DefaultNamespace {

class PlayerCombat;

// Cycles through the character's weapons, from the on-screen weapon buttons or the keys E and Q,
// and announces each change.
class WeaponSelection : public engine::Behaviour {
    PB_COMPONENT(WeaponSelection)
public:
    engine::Ref<WeaponBase> currentWeapon;
    std::vector<engine::Ref<WeaponBase>> weaponBases;  // cycling order
    int indexSelected = 0;                             // position of currentWeapon in weaponBases
    // Raised after every accepted change, also when a one-weapon list changes to the same weapon.
    engine::Event<WeaponBase*> OnWeaponChange;

    void ChangeWeaponToTheRight() { ChangeWeapon(+1); }
    void ChangeWeaponToTheLeft() { ChangeWeapon(-1); }

    void Describe(engine::Fields& f) override;
    void OnValidate() override;
    void Awake() override;
    void Update() override;
    void HashState(engine::StateHasher& h) const override;

private:
    void ChangeWeapon(int step);
    bool MayChange() const;

    engine::Ref<Script::Player> player;
    engine::Ref<PlayerCombat> combat;
};

}  // namespace DefaultNamespace

