#pragma once

#include <functional>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/MathTypes.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "game/combat/Health.h"
#include "game/combat/IDamagable.h"
#include "game/core/TaskCancellationSource.h"
#include "game/enemies/DetectionTrigger.h"
#include "game/combat/ObjectCollectionAsset.h"
#include "game/player/ISelectable.h"

namespace engine {
class Animator;
}

namespace Enemies {

// The common life of every hostile character: it finds its parts on creation, listens to its
// detection volume, pursues whoever hurt it, may run away once when its life gets low, and on death
// sounds, announces itself, may drop a pickup, sinks into the ground and is removed. What it does
// with a target (chase, strike, shoot) is the concrete class's AttackAsync.
//
// Authored fields are public so that spawners, bosses and tests can set them like the loader does.
class Enemy : public engine::Behaviour, public DefaultNamespace::ISelectable, public DefaultNamespace::IDamagable {
    PB_COMPONENT(Enemy)
public:
    // How far below a gunman's pivot its drop lands (its pivot stands above its feet).
    static constexpr float kGunmanDropLowering = 0.6f;

    std::shared_ptr<engine::AudioClip> shootSFX;
    engine::Ref<engine::AudioSource> audioSource;
    std::shared_ptr<engine::AudioClip> dieSFX;
    engine::Ref<engine::AudioSource> alertSource;
    float enemySpeed = 1.5f;
    float attackRange = 3;           // "Rango para ataque"
    float attackViewRange = 3;       // "Rango para seguirte, el sphere se expande a este numero cuando te detecta"
    float attackDetectionRange = 3;  // "Rango para detectarte"
    float attackTime = 0.1f;
    float attackDamage = 10;         // 0..100
    int probabilityToFail = 10;
    int probabilityToRun = 20;
    int runWhenLifeUnder = 10;
    engine::Ref<DetectionTrigger> detectionTrigger;
    engine::Color enemyColor{0, 1, 0, 1};
    std::shared_ptr<DefaultNamespace::ObjectCollectionAsset> pickupsCollection;
    float percentageToDropAPickUp = 30;  // 0..100
    bool test = false;

    // Raised once, with this enemy, when its death sequence starts.
    engine::Event<Enemy&> OnDeath;

    Enemy();

    void Describe(engine::Fields& f) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // Keeps the detection sphere's stored radius equal to attackDetectionRange, and reports an
    // attack period that would never let the enemy attack.
    void OnValidate() override;

    void OnSelect() final;
    void OnUnSelect() final;
    void TakeDamage(float damage, engine::Ref<engine::GameObject> damageCauser) override;
    // Gives up the current pursuit, also one a hit forced on (the target has left the level).
    void StopPursuing();
    // Places the enemy at once (a warp of its agent, not a walk).
    void SetPosition(const engine::Vector3& position);

    // Read-only views of the run-time state, for spawners, bars and tests.
    engine::Transform* currentTargetTransform() const { return currentTarget.Get(); }
    bool isForcedToFollow() const { return forceToFollow; }
    bool isPursuing() const { return attackCancellationSource.IsTokenWorking(); }
    bool isFleeing() const { return fleeCancellationSource.IsTokenWorking(); }
    bool isDying() const { return destroyCancellationSource.IsTokenWorking(); }
    DefaultNamespace::Health* healthComponent() const { return health.Get(); }
    engine::NavMeshAgent* navigationAgent() const { return agent.Get(); }
    // The player character this enemy attacks, found on creation; none in a level without one.
    engine::GameObject* playerObject() const { return player.Get(); }

protected:
    void CallEvent();
    // Stops listening to the detection volume (a death or a flight).
    void UnsubscribeFromDetection();
    // One step of turning toward a point on the ground plane.
    void LookAtTarget(const engine::Vector3& position);

    virtual void Flee() = 0;
    virtual void DetectionTrigger_OnTargetEnter(engine::Transform* target) = 0;
    virtual void DetectionTrigger_OnTargetExit(engine::Transform* target) = 0;
    // The pursuit and attack loop; runs once a frame until attackCancellationSource is destroyed.
    virtual engine::Task AttackAsync(engine::Transform* target) = 0;
    // The death sequence: at once the sound, OnDeath, the drop; after about 5 s the removal.
    virtual engine::Task Health_OnDeath();
    // How far below the enemy's position a drop lands.
    virtual float DropLowering() const { return 0; }

    // The shared start of a pursuit, used by every ordinary enemy's enter operation.
    void StartPursuit(engine::Transform* target);
    // The shared end of a pursuit when the target leaves the detection sphere (unless a hit forces
    // the chase on): the attack loop stops and the target is forgotten.
    void EndPursuit(bool& attacking);
    // The attack loop of the fighters that stop at their attack range to strike: chase while
    // beyond it (held `holdMargin` wider once reached, so a step back does not break off), face
    // the target, and call `strike` each time the attack interval has run down while no strike is
    // under way (`attacking`, set here and cleared by the strike's animation event). Ends when the
    // target is gone; stops when the player dies.
    engine::Task StrikeAtRange(engine::Transform* target, bool& attacking, float holdMargin, std::function<void()> strike);
    // The attack loop of the shooters: chase while beyond the attack range (held `holdMargin` wider
    // once reached), then stand facing the target with the shooting pose on and fire each time the
    // attack interval runs down (the shot's sound, the two shooting clips in turn, a hit rolled for
    // the attack damage). `animator` is asked each frame (none: no pose). Ends when the target is
    // gone; stops when the player dies.
    engine::Task ShootAtRange(engine::Transform* target, float holdMargin, std::function<engine::Animator*()> animator);
    // The player's health, none without a player.
    DefaultNamespace::Health* PlayerHealth() const;
    bool IsPlayerDead() const;
    // The horizontal distance to the player; infinite without one.
    float HorizontalDistanceToPlayer() const;
    // One attack's damage to the player, with this enemy as the causer.
    void DamagePlayer(float damage);
    // An attack lands when a roll in 0..100 is above probabilityToFail.
    bool RollHit() const;
    // attackTime below or at 0 would shoot every frame or divide by zero: such an enemy stays put.
    bool CanAttack() const { return attackTime > 0; }
    // The distance to `target` on the ground plane.
    float HorizontalDistanceTo(const engine::Transform& target) const;
    // Where the chase walks to: the target's own position (a destination at height 0 would miss
    // ground that is not at 0).
    void ChaseTo(const engine::Transform& target);

    engine::Ref<engine::Outline> outlineHighlight;
    engine::Ref<DefaultNamespace::Health> health;
    engine::Ref<engine::MeshRenderer> meshRenderer;
    engine::Ref<engine::NavMeshAgent> agent;
    Core::TaskCancellationSource attackCancellationSource;
    Core::TaskCancellationSource destroyCancellationSource;
    Core::TaskCancellationSource fleeCancellationSource;
    engine::Ref<engine::Transform> currentTarget;
    bool forceToFollow = false;
    // The player character's object: the character registered in the scene, or, in a level
    // without the story controller, the object tagged "Player" that can be hurt.
    engine::Ref<engine::GameObject> player;

private:
    // Sets `player`. A character that registers after this enemy woke (one later in the scene's
    // start-up order) is taken when it registers.
    void FindPlayer();
    void StartDeathSequence();
    void Health_OnHealthChange(float currentHealth, float maxHealth);
    engine::Task FleeScene(engine::Vector3 target);
    void SubscribeToDetection();
    // What a hit makes the enemy pursue: the causer when it is the player or carried by the player,
    // else the player itself (a mine that hurt it is no one to chase); none without a live causer.
    engine::Transform* PursuitTargetFor(engine::GameObject* damageCauser) const;
};

}  // namespace Enemies
