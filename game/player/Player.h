#pragma once

#include <memory>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/MathTypes.h"
#include "engine/physics/FallLimit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/combat/Health.h"
#include "game/combat/IDamagable.h"
#include "game/player/IPlayerCharacter.h"
#include "game/player/JoystickSelection.h"
#include "game/player/PlayerData.h"
#include "game/player/PlayerRelayAsset.h"

namespace DefaultNamespace {
class PlayerCombat;
class WeaponBase;
class WeaponSelection;
}  // namespace DefaultNamespace

namespace Script {

// The story character: joystick and keyboard to velocity, facing, the dive roll, damage with a
// red flash, victory, death, and the hold that level scripts put on it.
class Player : public engine::Behaviour,
               public DefaultNamespace::IDamagable,
               public DefaultNamespace::IPlayerCharacter,
               public engine::FallOutOfWorldHandler {
    PB_COMPONENT(Player)
public:
    engine::Ref<engine::AudioSource> audioSource;  // the death cry
    std::shared_ptr<DefaultNamespace::PlayerData> playerDataAsset;
    std::shared_ptr<DefaultNamespace::PlayerRelayAsset> playerRelayAsset;
    engine::Ref<engine::Transform> cameraTransform;  // the rig, not the shaking camera
    float movementVelocity = 5;
    float rotationVelocity = 5;
    bool waitFullRotation = false;
    engine::Ref<JoystickSelection> leftJoystick;
    float minAngleToMove = 5;
    bool allowToMoveOnRotation = true;
    float groundFriction = 0.75f;
    float jumpForwardForce = 7;
    float timeToGroundFriction = 0.24f;
    float timeToFinishRoll = 1.25f;
    float timeToRestoreRoll = 0.5f;
    bool isRolling = false;
    bool canUseRoll = true;
    engine::Ref<DefaultNamespace::Health> health;

    bool stopPlayer() const { return stopPlayer_; }
    bool stopWholePlayer() const { return stopWholePlayer_; }
    const engine::Vector3& inputAxis() const { return inputAxis_; }
    bool playerCanTakeMoreDamage() const { return playerCanTakeMoreDamage_; }
    // Movement is held for a moment after each weapon change.
    bool blockMovementWeaponSelection() const { return blockMovementWeaponSelection_; }
    static constexpr float kWeaponChangeHold = 0.3f;

    void Describe(engine::Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    void TakeDamage(float damage, engine::Ref<engine::GameObject> damageCauser) override;

    // The character as the service registry offers it.
    engine::GameObject& CharacterObject() override { return gameObject(); }
    DefaultNamespace::Health* CharacterHealth() override { return health.Get(); }
    const std::shared_ptr<DefaultNamespace::PlayerData>& CharacterData() override { return playerDataAsset; }
    engine::Vector2 StickAlong(const engine::Vector3& direction, float push) override;
    void StopPlayer(bool stop);
    // An immune character takes no damage at all (one that has left the level by a scripted escape).
    void SetImmune(bool immune) { immune_ = immune; }
    bool immune() const { return immune_; }
    void PlayerWin();
    void Roll();

    // The stick position (each part in -1..1, the larger at `push`) that walks the character along
    // `direction` on the ground as the rig `camera` shows it: the walk's camera-relative mapping
    // turned round, for input that aims at a place. Zero for no direction.
    static engine::Vector2 StickToward(const engine::Transform& camera, const engine::Vector3& direction, float push = 1.0f);

private:
    engine::Routine RollRoutine();
    void OnPlayerDeath();
    void RecordHealth(float current, float max);
    void RestoreColor();
    void TintMaterials(const engine::Color& color);
    bool IsDead() const;
    // Below the world's depth limit the player dies where it is, held still.
    std::string OnFellOutOfWorld() override;
    // The holds that the weapons put on the controller: a weapon change, a grenade throw.
    bool HeldByWeapons() const;
    void ApplyBatHold();
    void WeaponSelection_OnWeaponChange(DefaultNamespace::WeaponBase* currentWeapon);
    void ReleaseWeaponSelectionBlock();

    bool stopPlayer_ = false;
    bool stopWholePlayer_ = false;  // set by StopPlayer: the bat's hold then leaves stopPlayer alone
    engine::Vector3 inputAxis_{0, 0, 0};
    engine::Vector3 finalVelocity_{0, 0, 0};
    bool playerCanTakeMoreDamage_ = true;
    bool immune_ = false;
    engine::Ref<engine::Rigidbody> rigidBody;
    engine::Ref<engine::Animator> animator;
    // Tinted through the renderer's own material instance, so other characters sharing the
    // authored material stay untouched.
    engine::Ref<engine::SkinnedMeshRenderer> skinnedMeshRenderer;
    bool blockMovementWeaponSelection_ = false;
    engine::Ref<DefaultNamespace::WeaponSelection> weaponSelection;
    engine::Ref<DefaultNamespace::PlayerCombat> combat;
};

}  // namespace Script
