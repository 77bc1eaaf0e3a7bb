/*
 * Fights at close range: the shared strike loop starts one of two attack animations, and the blow
 * is settled later, when the animation event calls AttackKick or AttackBat. That event also clears
 * isAttacking, without which StrikeAtRange would not count down to the next strike.
 */
#include "game/enemies/EnemyKnife.h"

#include <string>

#include "engine/core/ComponentRegistration.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/math/Random.h"
#include "engine/routines/Wait.h"

namespace Enemies {

PB_REGISTER_COMPONENT(EnemyKnife)

namespace {
const char* const kAttack1 = "Attack1";
const char* const kAttack2 = "Attack2";
}  // namespace

void EnemyKnife::Describe(engine::Fields& f) {
    Enemy::Describe(f);
    f.Field("animator", animator);
    f.Method("AttackKick", &EnemyKnife::AttackKick);
    f.Method("AttackBat", &EnemyKnife::AttackBat);
}

void EnemyKnife::Update() {
    if (animator && agent) animator->SetFloat("Speed", glm::length(agent->velocity()));
}

void EnemyKnife::AttackKick() {
    // Cleared before the reach check, so a miss frees the next strike just as a hit does.
    isAttacking = false;
    // Distance is measured when the blow lands, not when the swing began, so a player who has
    // stepped back far enough is missed.
    if (HorizontalDistanceToPlayer() > attackRange + kReachBeyondRange) return;  // the blow misses
    if (RollHit()) DamagePlayer(attackDamage);
}

void EnemyKnife::AttackBat() { AttackKick(); }

void EnemyKnife::DetectionTrigger_OnTargetEnter(engine::Transform* target) { StartPursuit(target); }

void EnemyKnife::DetectionTrigger_OnTargetExit(engine::Transform* /*target*/) { EndPursuit(isAttacking); }

engine::Task EnemyKnife::AttackAsync(engine::Transform* target) {
    return StrikeAtRange(target, isAttacking, kNewAttackRange, [this] {
        if (animator) animator->SetTrigger(engine::Random::Range(1, 3) == 1 ? kAttack1 : kAttack2);
    });
}

engine::Task EnemyKnife::Health_OnDeath() {
    Enemy::Health_OnDeath().Forget();
    // A copy of the reference outlives the enemy, which may be gone after the wait below.
    engine::Ref<engine::Animator> body = animator;
    if (!body) co_return;
    // A trigger still pending could start a strike over the death pose.
    body->ResetTrigger(kAttack1);
    body->ResetTrigger(kAttack2);
    // Off and on again puts the controller back to its start, so a strike under way cannot hold
    // the death pose back.
    body->SetEnabled(false);
    co_await engine::EndOfFrame();
    if (!body) co_return;
    body->SetEnabled(true);
    body->Play("Death");
}

}  // namespace Enemies
