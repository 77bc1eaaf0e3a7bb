/*
 * Runs an enemy from waking to removal, leaving the choice of attack to subclasses. Awake hooks
 * the health events and looks for the player; Start begins listening to the detection trigger. A
 * detected target or a hit leads, through the subclass's enter handler, to StartPursuit, whose
 * AttackAsync task may be one of the two range loops here. Low life can turn into a flight and
 * death into a timed removal. Three cancellation sources, for attack, flight and death, hold the
 * running tasks and double as state flags, so each is created before the task that waits on it.
 */
#include "game/enemies/Enemy.h"

#include <limits>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/ComponentRegistration.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Instantiate.h"
#include "engine/math/Format.h"
#include "engine/math/Random.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Collider.h"
#include "engine/routines/Wait.h"
#include "game/core/ServiceLocator.h"
#include "game/player/IFleeTargetSelection.h"
#include "game/player/IPlayerCharacter.h"

namespace Enemies {

PB_REGISTER_COMPONENT(Enemy)

namespace {
constexpr float kFleeSeconds = 10;
constexpr float kDeathPauseSeconds = 3;
// The body sinks 1 unit per second, so this time is also the depth it reaches, about 1 unit.
constexpr float kSinkSeconds = 1;
constexpr float kAfterSinkSeconds = 1;
constexpr float kTurnRate = 10;

}  // namespace

Enemy::Enemy() { OnDeath.Add("none", [](Enemy&) {}); }

// Subclasses call this first and then add their own fields, so a field added here is described for
// them too.
void Enemy::Describe(engine::Fields& f) {
    f.Field("shootSFX", shootSFX);
    f.Field("audioSource", audioSource);
    f.Field("dieSFX", dieSFX);
    f.Field("alertSource", alertSource);
    f.Field("enemySpeed", enemySpeed);
    f.Field("attackRange", attackRange);
    f.Field("attackViewRange", attackViewRange);
    f.Field("attackDetectionRange", attackDetectionRange);
    f.Field("attackTime", attackTime);
    f.Field("attackDamage", attackDamage);
    f.Field("probabilityToFail", probabilityToFail);
    f.Field("probabilityToRun", probabilityToRun);
    f.Field("runWhenLifeUnder", runWhenLifeUnder);
    f.Field("detectionTrigger", detectionTrigger);
    f.Field("enemyColor", enemyColor);
    f.Field("pickupsCollection", pickupsCollection);
    f.Field("percentageToDropAPickUp", percentageToDropAPickUp);
    f.Field("test", test);
}

void Enemy::Awake() {
    agent = GetComponent<engine::NavMeshAgent>();
    meshRenderer = GetComponent<engine::MeshRenderer>();
    health = GetComponent<DefaultNamespace::Health>();
    // An enemy authored without Health gets one here, because the two handlers below need its
    // events.
    if (!health) health = gameObject().AddComponent<DefaultNamespace::Health>();
    outlineHighlight = GetComponent<engine::Outline>();
    health->OnDeath.Add(this, &Enemy::StartDeathSequence);
    health->OnHealthChange.Add(this, &Enemy::Health_OnHealthChange);
    FindPlayer();
}

void Enemy::FindPlayer() {
    if (auto* character = DefaultNamespace::IPlayerCharacter::In(world())) {
        player = &character->CharacterObject();
        return;
    }
    engine::GameObject* tagged = world().FindWithTag("Player");
    // A tagged object that cannot be hurt counts as no player, since DamagePlayer could do nothing
    // to it.
    player = tagged && tagged->GetComponent<DefaultNamespace::IDamagable>() ? tagged : nullptr;
    ServiceLocator::GetService<DefaultNamespace::IPlayerCharacter>(
        [this](DefaultNamespace::IPlayerCharacter* character) {
            // A character from another world is passed over: distances and chases make sense only
            // within this enemy's own world. One that fits replaces the tagged object found above.
            if (character && &character->CharacterObject().world() == &world()) player = &character->CharacterObject();
        },
        this);
}

void Enemy::Start() {
    if (auto* renderer = meshRenderer.Get()) renderer->material().SetColor(enemyColor);
    SubscribeToDetection();
    if (auto* a = agent.Get()) {
        a->SetSpeed(enemySpeed);
        // The agent stops at the distance where the attack loops change from chasing to attacking.
        // A longer stopping distance would leave it standing short of its range.
        a->SetStoppingDistance(attackRange);
    }
}

// The attack, death and flight tasks wait on these sources; destroying them keeps a task from
// resuming on an enemy that is gone.
void Enemy::OnDestroy() {
    attackCancellationSource.Destroy();
    destroyCancellationSource.Destroy();
    fleeCancellationSource.Destroy();
}

void Enemy::OnValidate() {
    if (auto* trigger = detectionTrigger.Get()) trigger->ChangeRange(attackDetectionRange);
    // The value is reported, not corrected; it is StartPursuit that refuses to run with it.
    if (!CanAttack())
        engine::Log::Error(Type().name + " on \"" + gameObject().name() + "\": field \"attackTime\" is " +
                           engine::Format::Fixed(attackTime, 2) +
                           "; it must be above 0, so this enemy will never pursue or attack");
}

void Enemy::OnSelect() {
    // Health_OnDeath switches the outline off, and this check keeps a later selection from
    // lighting up a corpse.
    if (!health || health->IsDead()) return;
    if (auto* outline = outlineHighlight.Get()) outline->SetEnabled(true);
}

void Enemy::OnUnSelect() {
    if (!health || health->IsDead()) return;
    if (auto* outline = outlineHighlight.Get()) outline->SetEnabled(false);
}

void Enemy::TakeDamage(float damage, engine::Ref<engine::GameObject> damageCauser) {
    // ReduceLife can set off the death sequence, whose listeners may remove this enemy, so the
    // reference is tested before a member is read again.
    engine::Ref<Enemy> self(this);
    if (auto* h = health.Get()) h->ReduceLife(damage, damageCauser);
    if (!self || currentTarget) return;
    engine::Transform* target = PursuitTargetFor(damageCauser.Get());
    if (!target) return;  // a hit from nowhere (no causer, or one already gone) starts no pursuit
    // Set before the enter handler runs: the attacker may stand outside the detection sphere, and
    // the flag makes EndPursuit ignore exits until the enemy has come within attack range.
    forceToFollow = true;
    DetectionTrigger_OnTargetEnter(target);
}

void Enemy::StopPursuing() {
    // The flag has to go first, because EndPursuit returns without doing anything while it is set.
    forceToFollow = false;
    DetectionTrigger_OnTargetExit(currentTarget.Get());
}

void Enemy::SetPosition(const engine::Vector3& position) {
    if (auto* a = agent.Get()) a->Warp(position);
}

void Enemy::CallEvent() { OnDeath.Invoke(*this); }

void Enemy::LookAtTarget(const engine::Vector3& position) {
    engine::Vector3 direction = engine::Vec3::Horizontal(position - transform().position());
    if (glm::length(direction) <= engine::Vec3::MinNormalizeLength) return;  // standing on it: no way to face
    engine::Quaternion look = engine::Rotation::LookRotation(direction, engine::Vec3::Up);
    // Turns by a share of the angle still left, so the turn slows as it closes. With a frame of
    // 0.02 s the share is 0.02 * 10 = 0.2, and 90 degrees off becomes 72.
    transform().SetRotation(engine::Rotation::Slerp(transform().rotation(), look, world().time().deltaTime * kTurnRate));
}

void Enemy::StartPursuit(engine::Transform* target) {
    // A working attack token means a loop is already running; a second enter event must not start
    // another beside it.
    if (attackCancellationSource.IsTokenWorking() || !health || health->IsDead()) return;
    if (!target || !CanAttack()) return;
    if (auto* alert = alertSource.Get()) alert->Play();
    // The loop yields on this source, so it has to exist before AttackAsync starts.
    attackCancellationSource.CreateCancellationSource();
    AttackAsync(target).Forget();
    currentTarget = target;
}

// `attacking` is the subclass's own strike flag. It is cleared here because a strike cut short may
// not reach the animation event that clears it, and the next pursuit would then wait without
// striking.
void Enemy::EndPursuit(bool& attacking) {
    if (!attackCancellationSource.IsTokenWorking() || forceToFollow) return;
    attacking = false;
    attackCancellationSource.Destroy();
    currentTarget = nullptr;
}

engine::Task Enemy::StrikeAtRange(engine::Transform* targetTransform, bool& attacking, float holdMargin,
                                  std::function<void()> strike) {
    // The target can be destroyed between two frames, so the loop holds a reference it can test on
    // each pass, not the bare pointer.
    engine::Ref<engine::Transform> target(targetTransform);
    float desiredAttackRange = attackRange;
    // Starts full, so the first strike comes one whole interval after the enemy is in range.
    float currentTimeToAttack = attackTime;

    while (true) {
        if (!target) {
            // Without this, EndPursuit would see a forced chase and keep the pursuit of a missing
            // target alive.
            forceToFollow = false;
            DetectionTrigger_OnTargetExit(nullptr);
            co_return;
        }
        float distance = HorizontalDistanceTo(*target);
        // Two limits keep the enemy from flickering between chase and attack. With attackRange 3
        // and holdMargin 0.3 it chases until 3, then holds its ground up to 3.3; at 3.4 it chases
        // again and the limit drops back to 3.
        if (distance > desiredAttackRange) {
            attacking = false;
            desiredAttackRange = attackRange;
            if (auto* a = agent.Get()) a->SetStoppingDistance(attackRange);
            ChaseTo(*target);
        } else {
            // The forced chase has done its work once the target is in range; from here on,
            // leaving the detection sphere ends the pursuit.
            forceToFollow = false;
            desiredAttackRange = attackRange + holdMargin;
            LookAtTarget(target->position());
            if (!attacking) {
                // The countdown stands still during a strike, so the pause between strikes is the
                // strike's own length plus attackTime. With attackTime 1.5 and frames of 0.5 s,
                // the strike falls on the third frame.
                currentTimeToAttack -= world().time().deltaTime;
                if (currentTimeToAttack <= 0) {
                    attacking = true;
                    strike();
                    currentTimeToAttack = attackTime;
                }
            }
            if (IsPlayerDead()) {
                StopAllRoutines();
                // Ends this loop at the yield below and makes isPursuing false.
                attackCancellationSource.Destroy();
            }
        }
        co_await engine::Yield(attackCancellationSource);
    }
}

// Unlike StrikeAtRange, there is no strike flag to wait for: the countdown runs on every frame in
// range and pauses during a chase, resuming where it stopped.
engine::Task Enemy::ShootAtRange(engine::Transform* targetTransform, float holdMargin,
                                 std::function<engine::Animator*()> animator) {
    engine::Ref<engine::Transform> target(targetTransform);
    float desiredAttackRange = attackRange;
    float currentTimeToAttack = attackTime;
    if (auto* trigger = detectionTrigger.Get()) trigger->ExpandViewRange(attackViewRange);
    bool alternate = false;

    while (true) {
        if (!target) {
            // The target left the game: nothing to pursue any more.
            forceToFollow = false;
            DetectionTrigger_OnTargetExit(nullptr);
            co_return;
        }
        engine::Animator* body = animator();
        if (HorizontalDistanceTo(*target) > desiredAttackRange) {
            desiredAttackRange = attackRange;
            if (auto* a = agent.Get()) a->SetStoppingDistance(attackRange);
            ChaseTo(*target);
            if (body) body->SetBool("IsShooting", false);
        } else {
            if (body) {
                // A shorter interval plays the shooting faster: attackTime 1.5 gives a speed of 2.
                // StartPursuit refuses an attackTime of 0 or less, so a loop begun there does not
                // divide by zero.
                body->SetFloat("ShootSpeed", 3 / attackTime);
                body->SetBool("IsShooting", true);
            }
            forceToFollow = false;
            desiredAttackRange = attackRange + holdMargin;
            LookAtTarget(target->position());
            currentTimeToAttack -= world().time().deltaTime;
            if (currentTimeToAttack <= 0) {
                if (auto* source = audioSource.Get()) {
                    source->SetClip(shootSFX);
                    source->Play();
                }
                if (body) body->Play(alternate ? "Shoot 0" : "Shoot");
                alternate = !alternate;
                if (RollHit()) DamagePlayer(attackDamage);
                // Looked at only after a shot, so a player killed by something else is noticed at
                // this enemy's next shot.
                if (IsPlayerDead()) {
                    StopAllRoutines();
                    attackCancellationSource.Destroy();
                    // The loop makes no further pass that could lower the pose, so it is lowered
                    // here.
                    if (body) body->SetBool("IsShooting", false);
                }
                // The overshoot is dropped, not carried over: with attackTime 1 and frames of 0.3
                // s, shots come every fourth frame, 1.2 s apart.
                currentTimeToAttack = attackTime;
            }
        }
        co_await engine::Yield(attackCancellationSource);
    }
}

DefaultNamespace::Health* Enemy::PlayerHealth() const {
    engine::GameObject* p = player.Get();
    return p ? p->GetComponent<DefaultNamespace::Health>() : nullptr;
}

bool Enemy::IsPlayerDead() const {
    DefaultNamespace::Health* h = PlayerHealth();
    // A missing player, or one without Health, counts as not dead.
    return h && h->IsDead();
}

float Enemy::HorizontalDistanceToPlayer() const {
    engine::GameObject* p = player.Get();
    // Infinity lies beyond any finite reach, so a range check fails without a separate test for a
    // missing player.
    return p ? HorizontalDistanceTo(p->transform()) : std::numeric_limits<float>::infinity();
}

void Enemy::DamagePlayer(float damage) {
    engine::GameObject* p = player.Get();
    if (!p) return;
    if (auto* victim = p->GetComponent<DefaultNamespace::IDamagable>())
        victim->TakeDamage(damage, engine::Ref<engine::GameObject>(&gameObject()));
}

// With probabilityToFail 10, a roll of 10 misses and 10.1 hits, so about nine attacks in ten land.
bool Enemy::RollHit() const { return engine::Random::Range(0.0f, 100.0f) > static_cast<float>(probabilityToFail); }

float Enemy::HorizontalDistanceTo(const engine::Transform& target) const {
    return engine::Vec3::HorizontalDistance(transform().position(), target.position());
}

void Enemy::ChaseTo(const engine::Transform& target) {
    engine::NavMeshAgent* a = agent.Get();
    // The loops call this on each chasing frame, so the path follows a moving target, and an agent
    // off the mesh gets its destination once it is back on.
    if (a && a->isOnNavMesh()) a->SetDestination(target.position());
}

// The call is virtual, so the concrete class's sequence runs; Forget lets it go on with nobody
// awaiting it.
void Enemy::StartDeathSequence() { Health_OnDeath().Forget(); }

engine::Task Enemy::Health_OnDeath() {
    engine::Ref<Enemy> self(this);
    if (auto* alert = alertSource.Get()) {
        alert->SetClip(dieSFX);
        alert->Play();
    }
    CallEvent();
    if (!self) co_return;  // a listener removed the enemy on the spot
    int defaultLayer = engine::Layers::NameToLayer("Default");
    gameObject().SetLayer(defaultLayer >= 0 ? defaultLayer : 0);
    if (auto* outline = outlineHighlight.Get()) outline->SetEnabled(false);
    UnsubscribeFromDetection();
    DetectionTrigger_OnTargetExit(nullptr);
    // EndPursuit leaves a forced chase running, so the attack loop is stopped here in either case.
    attackCancellationSource.Destroy();
    destroyCancellationSource.CreateCancellationSource();
    if (auto* a = agent.Get()) {
        a->SetSpeed(0);
        a->SetVelocity(engine::Vec3::Zero);
    }
    if (auto* collider = GetComponent<engine::Collider>()) collider->SetEnabled(false);

    float dropRoll = engine::Random::Range(0.0f, 100.0f);
    // A drop needs a collection; an enemy authored without one simply drops nothing.
    if (dropRoll < percentageToDropAPickUp && pickupsCollection) {
        engine::TemplateRef pickup = pickupsCollection->GetRandomObject();
        engine::Vector3 at = transform().position() - engine::Vector3(0, DropLowering(), 0);
        if (pickup) engine::Instantiate(world(), pickup, at, engine::Rotation::Identity());
    }

    co_await engine::Delay(kDeathPauseSeconds, destroyCancellationSource);
    // The agent is switched off before the loop below moves the body by hand.
    if (auto* a = agent.Get()) a->SetEnabled(false);
    for (float t = kSinkSeconds; t > 0;) {
        float dt = world().time().deltaTime;
        t -= dt;
        transform().SetPosition(transform().position() - engine::Vec3::Up * dt);
        co_await engine::Yield(destroyCancellationSource);
    }
    co_await engine::Delay(kAfterSinkSeconds, destroyCancellationSource);
    world().Destroy(&gameObject());
}

void Enemy::Health_OnHealthChange(float currentHealth, float /*maxHealth*/) {
    // Both bounds are strict: with runWhenLifeUnder 10, a life of 9 may flee, while 10 does not
    // and 0 is left to the death sequence.
    if (!(currentHealth > 0) || !(currentHealth < static_cast<float>(runWhenLifeUnder))) return;
    if (auto* h = health.Get()) h->OnHealthChange.Remove(this, &Enemy::Health_OnHealthChange);  // one roll per life
    // With probabilityToRun 20, a roll of 15 flees and 35 fights on.
    if (engine::Random::Range(0.0f, 100.0f) > static_cast<float>(probabilityToRun)) return;

    // Without an escape service or an escape point the enemy has nowhere to go and fights on.
    auto* fleeSelection = ServiceLocator::GetService<DefaultNamespace::IFleeTargetSelection>();
    if (!fleeSelection) return;
    engine::GameObject* p = player.Get();
    engine::Transform* fleePoint = fleeSelection->GetFleeTarget(p ? p->transform() : transform());
    if (!fleePoint) return;

    UnsubscribeFromDetection();
    // A loop still running would overwrite the flight's destination with the target's position.
    attackCancellationSource.Destroy();
    fleeCancellationSource.CreateCancellationSource();
    FleeScene(fleePoint->position()).Forget();
}

// The escape position is taken by value, so the flight does not depend on the escape point still
// existing. The enemy is removed when the time is up, whether or not it arrived, and without
// raising OnDeath.
engine::Task Enemy::FleeScene(engine::Vector3 target) {
    Flee();
    if (auto* a = agent.Get()) a->SetDestination(target);
    co_await engine::Delay(kFleeSeconds, fleeCancellationSource);
    world().Destroy(&gameObject());
}

void Enemy::SubscribeToDetection() {
    if (auto* trigger = detectionTrigger.Get()) {
        trigger->OnTargetEnter.Add(this, &Enemy::DetectionTrigger_OnTargetEnter);
        trigger->OnTargetExit.Add(this, &Enemy::DetectionTrigger_OnTargetExit);
    }
}

void Enemy::UnsubscribeFromDetection() {
    if (auto* trigger = detectionTrigger.Get()) {
        trigger->OnTargetEnter.Remove(this, &Enemy::DetectionTrigger_OnTargetEnter);
        trigger->OnTargetExit.Remove(this, &Enemy::DetectionTrigger_OnTargetExit);
    }
}

engine::Transform* Enemy::PursuitTargetFor(engine::GameObject* damageCauser) const {
    // A causer already being destroyed counts as none. With no player known, the causer itself
    // becomes the target.
    if (!damageCauser || damageCauser->isDestroying()) return nullptr;
    engine::GameObject* p = player.Get();
    if (!p || damageCauser->transform().IsChildOf(&p->transform())) return &damageCauser->transform();
    return &p->transform();
}

}  // namespace Enemies
