/*
 * Drives a gunman's animations and its reactions to a target through whichever body model it
 * wears. Awake collects the animators of the models under "Model" by type, and modelAnimator picks
 * the one for enemyWeaponType each time it is needed, so movement, shooting and death go to the
 * same body. Pursuit and the shooting loop themselves come from the base class.
 */
#include "game/enemies/EnemyWeapon.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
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
        // Children without a selector are not bodies and are skipped. If two share a type, emplace
        // keeps the first.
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
    // Leaving the trigger matters only while an attack is running, and a gunman forced to follow
    // keeps its target.
    if (!attackCancellationSource.IsTokenWorking() || forceToFollow) return;
    attackCancellationSource.Destroy();
    if (auto* animator = modelAnimator()) animator->SetBool("IsShooting", false);
    currentTarget = nullptr;
    if (auto* trigger = detectionTrigger.Get()) trigger->ResetViewRange();
}

engine::Task EnemyWeapon::AttackAsync(engine::Transform* targetTransform) {
    // The animator is passed as a lookup, so it is resolved when called and may be null.
    return ShootAtRange(targetTransform, kNewAttackRange, [this] { return modelAnimator(); });
}

engine::Task EnemyWeapon::Health_OnDeath() {
    // The base death handling is started without waiting for it, so the death animation begins
    // without delay.
    Enemy::Health_OnDeath().Forget();
    if (auto* animator = modelAnimator()) animator->Play("Death");
    co_return;
}

}  // namespace Enemies
