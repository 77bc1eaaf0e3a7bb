#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/player/WeaponSelection.h"

namespace DefaultNamespace {

// Hides the bullet counter while the bat is in hand.
class ActionsView : public engine::Behaviour {
    PB_COMPONENT(ActionsView)
public:
    engine::Ref<WeaponSelection> weaponSelection;
    engine::Ref<engine::GameObject> weaponCounter;

    void Describe(engine::Fields& f) override;
    void Awake() override;
    void OnDestroy() override;

private:
    void WeaponSelection_OnWeaponChange(WeaponBase* weapon);
};

}  // namespace DefaultNamespace
