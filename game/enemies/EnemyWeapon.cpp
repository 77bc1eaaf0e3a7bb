#include "game/enemies/EnemyWeapon.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/routines/Wait.h"
#include "game/enemies/EnemyWeaponTypeSelector.h"

namespace Enemies {

PB_REGISTER_COMPONENT(EnemyWeapon)

void EnemyWeapon::Describe(engine::Fields& f) {
    Enemy::Describe(f);
    f.Field("enemyWeaponType", enemyWeaponType);
}

void EnemyWeapon::Awake() {
    Enemy::Awake();
    model = transform().Find("Model");
    modelsAnimator.clear();
    if (!model) return;
    for (engine::Transform* child : model->children()) {
        auto* selector = child->gameObject().GetComponent<EnemyWeaponTypeSelector>();
        if (!selector) continue;
        auto type = selector->GetEnemyType();
        modelsAnimator.emplace(type->enemyWeaponType, type->animator);
    }
}

void EnemyWeapon::OnValidate() {
    Enemy::OnValidate();
    engine::Transform* models = transform().Find("Model");
    if (!models) return;
    for (engine::Transform* child : models->children()) {
        auto* selector = child->gameObject().GetComponent<EnemyWeaponTypeSelector>();
        if (selector) child->gameObject().SetActive(selector->enemyWeaponType == enemyWeaponType);
    }
}

engine::Animator* EnemyWeapon::modelAnimator() const {
    auto it = modelsAnimator.find(enemyWeaponType);
    return it == modelsAnimator.end() ? nullptr : it->second.Get();
}

void EnemyWeapon::Update() {
    engine::Animator* animator = modelAnimator();
    if (animator && agent) animator->SetFloat("Speed", glm::length(agent->velocity()));
}

void EnemyWeapon::Flee() {
    if (auto* animator = modelAnimator()) animator->SetBool("IsShooting", false);
}

void EnemyWeapon::DetectionTrigger_OnTargetEnter(engine::Transform* target) { StartPursuit(target); }

void EnemyWeapon::DetectionTrigger_OnTargetExit(engine::Transform* /*target*/) {
    if (!attackCancellationSource.IsTokenWorking() || forceToFollow) return;
    attackCancellationSource.Destroy();
    if (auto* animator = modelAnimator()) animator->SetBool("IsShooting", false);
    currentTarget = nullptr;
    if (auto* trigger = detectionTrigger.Get()) trigger->ResetViewRange();
}

engine::Task EnemyWeapon::AttackAsync(engine::Transform* targetTransform) {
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
        engine::Animator* animator = modelAnimator();
        float distance = HorizontalDistanceTo(*target);
        if (distance > desiredAttackRange) {
            desiredAttackRange = attackRange;
            if (auto* a = agent.Get()) a->SetStoppingDistance(attackRange);
            ChaseTo(*target);
            if (animator) animator->SetBool("IsShooting", false);
        } else {
            if (animator) {
                animator->SetFloat("ShootSpeed", 3 / attackTime);
                animator->SetBool("IsShooting", true);
            }
            forceToFollow = false;
            desiredAttackRange = attackRange + kNewAttackRange;
            LookAtTarget(target->position());
            currentTimeToAttack -= world().time().deltaTime;
            if (currentTimeToAttack <= 0) {
                if (auto* source = audioSource.Get()) {
                    source->SetClip(shootSFX);
                    source->Play();
                }
                if (animator) animator->Play(alternate ? "Shoot 0" : "Shoot");
                alternate = !alternate;
                if (RollHit()) DamagePlayer(attackDamage);
                if (IsPlayerDead()) {
                    StopAllRoutines();
                    attackCancellationSource.Destroy();
                    if (animator) animator->SetBool("IsShooting", false);
                }
                currentTimeToAttack = attackTime;
            }
        }
        co_await engine::Yield(attackCancellationSource);
    }
}

engine::Task EnemyWeapon::Health_OnDeath() {
    Enemy::Health_OnDeath().Forget();
    if (auto* animator = modelAnimator()) animator->Play("Death");
    co_return;
}

}  // namespace Enemies
