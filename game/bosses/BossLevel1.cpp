#include "game/bosses/BossLevel1.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/World.h"
#include "engine/routines/Wait.h"

namespace DefaultNamespace {

PB_REGISTER_COMPONENT(BossLevel1)

void BossLevel1::DetectionTrigger_OnTargetEnter(engine::Transform* target) { BossEnter(target); }

void BossLevel1::DetectionTrigger_OnTargetExit(engine::Transform* /*target*/) {
    if (!BossMayLeave()) return;
    attackCancellationSource.Destroy();
    if (auto* a = anim.Get()) a->SetBool("IsShooting", false);
    BossEndPursuit();
}

engine::Task BossLevel1::AttackAsync(engine::Transform* targetTransform) {
    engine::Ref<engine::Transform> target(targetTransform);
    float desiredAttackRange = attackRange;
    float currentTimeToAttack = attackTime;
    if (auto* trigger = detectionTrigger.Get()) trigger->ExpandViewRange(attackViewRange);
    bool alternate = false;

    while (true) {
        if (!target) {
            forceToFollow = false;
            DetectionTrigger_OnTargetExit(nullptr);
            co_return;
        }
        engine::Animator* body = anim.Get();
        if (HorizontalDistanceTo(*target) > desiredAttackRange) {
            desiredAttackRange = attackRange;
            if (auto* a = agent.Get()) a->SetStoppingDistance(attackRange);
            ChaseTo(*target);
            if (body) body->SetBool("IsShooting", false);
        } else {
            if (body) {
                body->SetFloat("ShootSpeed", 3 / attackTime);
                body->SetBool("IsShooting", true);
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
                if (body) body->Play(alternate ? "Shoot 0" : "Shoot");
                alternate = !alternate;
                if (RollHit()) DamagePlayer(attackDamage);
                if (IsPlayerDead()) {
                    StopAllRoutines();
                    attackCancellationSource.Destroy();
                    if (body) body->SetBool("IsShooting", false);
                }
                currentTimeToAttack = attackTime;
            }
        }
        co_await engine::Yield(attackCancellationSource);
    }
}

engine::Task BossLevel1::Health_OnDeath() {
    BossDeathCommon();
    if (auto* a = anim.Get()) a->Play("Death");
    engine::Ref<BossLevel1> self(this);
    Enemy::Health_OnDeath().Forget();
    if (!self) co_return;
    StopCountingDamage();
}

}  // namespace DefaultNamespace
