#pragma once

#include "game/player/WeaponSelection.h"


#include <memory>

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/TemplateRef.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "game/combat/AnimationEvents.h"
#include "game/combat/Health.h"
#include "game/combat/WeaponBase.h"
#include "game/player/PlayerData.h"
#include "game/player/TargetSelection.h"

namespace DefaultNamespace {

class WeaponSelection;

// Fires the weapon in hand at the target that target selection chose, throws grenades and draws
// the aim line. The on-screen fire button calls FireWithRoutine on press and StopFiring on release.
class PlayerCombat : public engine::Behaviour {
    PB_COMPONENT(PlayerCombat)
public:
    engine::Ref<engine::LineRenderer> lineRenderer;  // the aim line, two points
    float drawDistance = 10;                         // aim line length without a target
    float upDistance = 0;                            // aim line height above the attack point
    engine::Ref<WeaponBase> weapon;                  // the weapon in hand
    std::shared_ptr<PlayerData> playerData;
    engine::TemplateRef grenadeWeapon;  // the thrown grenade
    engine::Ref<engine::Transform> grenadePivot;
    float throwForce = 15;
    float damageToHit = 20;
    float radiusOfImpact = 8;
    bool isThrowingGrenade = false;  // from ThrowGrenade until the clip's finish event

    void FireWeapon();
    void FireWithRoutine();
    void StopFiring();
    void ThrowGrenade();

    bool routineIsWorking() const { return routineIsWorking_; }

    void Describe(engine::Fields& f) override;
    void OnValidate() override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void HashState(engine::StateHasher& h) const override;

private:
    engine::Routine FireRoutine();
    bool MayFire() const;
    bool PlayerDead() const;
    bool PlayerBusy() const;  // rolling or held
    void WeaponSelection_OnWeaponChange(WeaponBase* currentWeapon);
    void AnimationEvents_OnGrenadeThrowStart();
    void AnimationEvents_OnGrenadeThrowFinish();
    void UpdateAimLine();

    engine::Ref<TargetSelection> targetSelection;
    engine::Ref<Health> playerHealth;
    bool routineIsWorking_ = false;
    engine::Ref<Script::Player> player;
    engine::Ref<WeaponSelection> weaponSelection;
    engine::Ref<AnimationEvents> animationEvents;
    engine::Ref<engine::Animator> animator;
};

}  // namespace DefaultNamespace
