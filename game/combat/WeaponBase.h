#pragma once

#include <memory>
#include <string_view>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "game/combat/WeaponData.h"
#include "game/combat/WeaponType.h"
#include "game/player/PlayerData.h"
#include "game/player/TargetData.h"

namespace DefaultNamespace {

class IDamagable;

// One of the character's weapons. Only the weapon in hand is active; the player's combat fires it
// with the target that the sweep chose.
class WeaponBase : public engine::Behaviour {
    PB_COMPONENT(WeaponBase)
public:
    WeaponType weaponType = WeaponType::Pistol;
    std::shared_ptr<engine::Sprite> weaponSprite;
    engine::Ref<engine::Transform> attackPoint;  // the aim line starts here
    std::shared_ptr<engine::AudioClip> shootSFX;
    std::shared_ptr<engine::AudioClip> outOfBullet;
    std::shared_ptr<PlayerData> playerData;  // the bullet pool shared by the guns
    engine::Ref<engine::ParticleSystem> shootParticles;
    engine::Ref<engine::Animator> anim;
    bool allowToAttack = true;  // false while a bat swing is under way
    engine::Ref<engine::AudioSource> audioSource;

    // The scan: highlights what the weapon's own sweep finds, every frame until stopped.
    virtual engine::Task StartWeapon() = 0;
    virtual void StopWeapon() = 0;
    // Fires at whatever the scan last found.
    virtual void FireWeapon() = 0;
    // Fires at the given target; the player's combat calls this on every fire request.
    virtual void FireWeapon2(TargetData target) = 0;

    void Describe(engine::Fields& f) override;

protected:
    engine::RaycastHit GetNearestColliderRay(const ColliderRay& colliderRay) const;

    // One pass of the scan: highlight a newly found object, unhighlight the one it replaces.
    void ScanStep(engine::RaycastHit& lastEnemyHit);

    bool HasBullets() const;
    void SpendBullet();
    void PlaySound(const std::shared_ptr<engine::AudioClip>& clip);
    void PlayShootParticles();
    void PlayState(std::string_view state, int layer);
    void Damage(IDamagable* victim, float damage);
    static IDamagable* DamagableOf(const engine::RaycastHit& hit);

    WeaponData weaponData;
};

}  // namespace DefaultNamespace
