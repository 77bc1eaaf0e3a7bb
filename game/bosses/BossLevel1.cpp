/*
 * Hands the shared ShootAtRange loop this boss's range margin and animator, and sets the body's
 * animation when a pursuit or its life ends.
 */
#include "game/bosses/BossLevel1.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/World.h"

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
    return ShootAtRange(targetTransform, kNewAttackRange, [this] { return anim.Get(); });
}

engine::Task BossLevel1::Health_OnDeath() {
    BossDeathCommon();
    if (auto* a = anim.Get()) a->Play("Death");
    // The base death step may destroy this object, so the reference is tested before
    // StopCountingDamage uses it.
    engine::Ref<BossLevel1> self(this);
    Enemy::Health_OnDeath().Forget();
    if (!self) co_return;
    StopCountingDamage();
}

}  // namespace DefaultNamespace
