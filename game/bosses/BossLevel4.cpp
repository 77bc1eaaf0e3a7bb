/*
 * Keeps a continuous flame on the target while it is in range and turns contact time into hits.
 * AttackAsync checks the distance each frame, lighting the flames in range and putting them out
 * when it has to chase. StartFire and StopFire are the only places that change wasUsingFire, which
 * keeps particles and looping sound in step. A heal, a lost target, the end of a pursuit, the
 * player's death and the boss's own death all pass through StopFire.
 */
#include "game/bosses/BossLevel4.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/routines/Wait.h"

namespace DefaultNamespace {

PB_REGISTER_COMPONENT(BossLevel4)

void BossLevel4::Describe(engine::Fields& f) {
    BossBase::Describe(f);
    f.Field("fireParticleSystem", fireParticleSystem);
    f.Field("flameColliderDetector", flameColliderDetector);
    f.Field("hitRate", hitRate);
}

void BossLevel4::StartFire() {
    for (auto& flame : fireParticleSystem)
        if (auto* p = flame.Get()) p->Play();
    // Relies on AttackAsync having already put the flame clip on the source and set it to loop.
    if (auto* source = audioSource.Get()) source->Play();
    wasUsingFire = true;
}

void BossLevel4::StopFire() {
    // Makes the call harmless when no flame is lit, as on every frame of a chase. Without it, each
    // call would also stop whatever else the shared audio source is playing.
    if (!wasUsingFire) return;
    if (auto* source = audioSource.Get()) source->Stop();
    for (auto& flame : fireParticleSystem)
        if (auto* p = flame.Get()) p->Stop();
    wasUsingFire = false;
}

void BossLevel4::OnStartHealing() { StopFire(); }

void BossLevel4::DetectionTrigger_OnTargetEnter(engine::Transform* target) { BossEnter(target); }

void BossLevel4::DetectionTrigger_OnTargetExit(engine::Transform* /*target*/) {
    if (!BossMayLeave()) return;
    attackCancellationSource.Destroy();
    if (auto* a = anim.Get()) a->SetBool("IsShooting", false);
    StopFire();  // no flame burns on after the pursuit
    BossEndPursuit();
}

engine::Task BossLevel4::AttackAsync(engine::Transform* targetTransform) {
    engine::Ref<engine::Transform> target(targetTransform);
    float desiredAttackRange = attackRange;
    if (auto* source = audioSource.Get()) {
        source->SetClip(shootSFX);
        source->SetLoop(true);
    }
    float contactTimer = 0;
    if (auto* trigger = detectionTrigger.Get()) trigger->ExpandViewRange(attackViewRange);

    while (true) {
        if (!target) {
            forceToFollow = false;
            // Done here as well as in the exit handler, because that handler returns early when
            // BossMayLeave refuses, and the flames would burn on with no target.
            StopFire();
            DetectionTrigger_OnTargetExit(nullptr);
            co_return;
        }
        engine::Animator* body = anim.Get();
        if (HorizontalDistanceTo(*target) > desiredAttackRange) {
            desiredAttackRange = attackRange;
            if (auto* a = agent.Get()) a->SetStoppingDistance(attackRange);
            ChaseTo(*target);
            if (body) body->SetBool("IsShooting", false);
            StopFire();
        } else {
            if (body) {
                // A shorter attackTime plays the shot faster: 3 gives a speed of 1, and 1.5 gives
                // 2. It must not be zero. In this loop attackTime sets only the animation; hitRate
                // paces the damage.
                body->SetFloat("ShootSpeed", 3 / attackTime);
                body->SetBool("IsShooting", true);
            }
            // Lights the flames once on entering range; calling it each frame would keep
            // restarting the sound.
            if (!wasUsingFire) StartFire();
            forceToFollow = false;
            // Leaving takes slightly more distance than entering, so the flames do not flicker
            // when the player stands at the edge.
            desiredAttackRange = attackRange + kNewAttackRange;
            LookAtTarget(target->position());
            FlameColliderDetector* flame = flameColliderDetector.Get();
            if (flame && flame->hittingCount >= 1) {
                contactTimer += world().time().deltaTime;
                // The surplus is dropped at each hit: with hitRate 0.5 and frames of 0.2 seconds,
                // the third frame brings the timer to 0.6, hits, and starts again from 0.
                if (contactTimer > hitRate) {
                    DamagePlayer(attackDamage);
                    contactTimer = 0;
                }
            }
            if (IsPlayerDead()) {
                StopAllRoutines();
                attackCancellationSource.Destroy();
                if (body) body->SetBool("IsShooting", false);
                StopFire();
            }
        }
        co_await engine::Yield(attackCancellationSource);
    }
}

engine::Task BossLevel4::Health_OnDeath() {
    // Comes first because the base death step below may destroy this object, after which its
    // flames and sound could not be reached.
    StopFire();
    BossDeathCommon();
    if (auto* a = anim.Get()) a->Play("Death");
    engine::Ref<BossLevel4> self(this);
    Enemy::Health_OnDeath().Forget();
    if (!self) co_return;
    StopCountingDamage();
}

}  // namespace DefaultNamespace
