/*
 * Runs a ranged boss as a loop resumed frame by frame: AttackAsync chases the target or, once in
 * range, counts down and plays the shot animation, whose events call back to launch a warhead and
 * later to end the shot. The flag isAttacking joins the two halves: the loop sets it, the end
 * event or either edge of a heal clears it, and while it is set the boss neither chases nor counts
 * down. Losing the target goes through the same exit handler that the detection trigger uses.
 * Death ends the attack but keeps the object usable for walking.
 */
#include "game/bosses/BossFinalLevel.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Instantiate.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Collider.h"
#include "engine/routines/Wait.h"
#include "game/bosses/Warhead.h"

namespace DefaultNamespace {

PB_REGISTER_COMPONENT(BossFinalLevel)

void BossFinalLevel::Describe(engine::Fields& f) {
    BossBase::Describe(f);
    f.Field("player", player);
    f.Field("rocketWeapon", rocketWeapon);
    f.Field("bazookaWeapon", bazookaWeapon);
    f.Field("bazookaPivot", bazookaPivot);
    f.Field("throwForce", throwForce);
    f.Field("radiusOfImpact", radiusOfImpact);
    // Both are exposed by name because the shot animation's events call them; nothing in this
    // class calls them directly.
    f.Method("ThrowBazooka_CalledFromAnimation", &BossFinalLevel::ThrowBazooka_CalledFromAnimation);
    f.Method("ThrowBazooka_End", &BossFinalLevel::ThrowBazooka_End);
}

void BossFinalLevel::Awake() {
    BossBase::Awake();
    // An authored player wins. The fallback leaves the reference unset if the shared player object
    // has no Player component, and Target() then returns that object itself.
    if (!player)
        if (engine::GameObject* found = Enemy::player.Get()) player = found->GetComponent<Script::Player>();
}

engine::GameObject* BossFinalLevel::Target() const {
    if (Script::Player* p = player.Get()) return &p->gameObject();
    return Enemy::player.Get();
}

// A heal interrupts the shot animation before its end event: the shot is over either way.
void BossFinalLevel::OnStartHealing() {
    isAttacking = false;
    if (auto* rocket = rocketWeapon.Get()) rocket->gameObject().SetActive(false);
}

void BossFinalLevel::OnStopHealing() {
    isAttacking = false;
    if (auto* rocket = rocketWeapon.Get()) rocket->gameObject().SetActive(true);
}

void BossFinalLevel::ThrowBazooka_CalledFromAnimation() {
    // The sound comes before the checks below, so it plays even when there is no warhead, pivot or
    // target and nothing is launched.
    if (auto* source = audioSource.Get()) {
        source->SetClip(shootSFX);
        source->Play();
    }
    engine::GameObject* aim = Target();
    if (!bazookaWeapon || !bazookaPivot || !aim) return;
    engine::GameObject* copy =
        engine::Instantiate(world(), bazookaWeapon, bazookaPivot->position(), engine::Rotation::Identity());
    // Aimed one unit below the player's origin, not normalised.
    engine::Vector3 direction = (aim->transform().position() + engine::Vector3(0, -1, 0)) - transform().position();
    // The vector's length has no bearing on speed: the warhead only turns towards it and then
    // applies its own fixed impulse. The boss is passed along as the causer of the damage.
    if (copy)
        if (auto* warhead = copy->GetComponent<Warhead>())
            warhead->ThrowGrenade(direction, throwForce, attackDamage, "Player", radiusOfImpact,
                                  engine::Ref<engine::GameObject>(&gameObject()));
    isThrowingGrenades = true;
}

void BossFinalLevel::ThrowBazooka_End() { isAttacking = false; }

void BossFinalLevel::DetectionTrigger_OnTargetEnter(engine::Transform* target) { BossEnter(target); }

void BossFinalLevel::DetectionTrigger_OnTargetExit(engine::Transform* /*target*/) {
    if (!BossMayLeave()) return;
    attackCancellationSource.Destroy();
    BossEndPursuit();
}

engine::Task BossFinalLevel::AttackAsync(engine::Transform* targetTransform) {
    engine::Ref<engine::Transform> target(targetTransform);
    float desiredAttackRange = attackRange;
    float currentTimeToAttack = attackTime;

    while (true) {
        // The coroutine holds a Ref rather than the raw pointer because the target may be
        // destroyed between two frames, which then reads as empty here.
        if (!target) {
            forceToFollow = false;
            DetectionTrigger_OnTargetExit(nullptr);
            co_return;
        }
        if (HorizontalDistanceTo(*target) > desiredAttackRange) {
            desiredAttackRange = attackRange;
            if (auto* a = agent.Get()) a->SetStoppingDistance(attackRange);
            if (!isAttacking) ChaseTo(*target);  // during a shot the boss does not move off
        } else {
            forceToFollow = false;
            // Widens the range once the boss is in it, so small movements at the edge do not flip
            // it between chasing and shooting. With attackRange 10 it starts to attack at 10 and
            // chases again only beyond 10.3, where the limit drops back to 10.
            desiredAttackRange = attackRange + kNewAttackRange;
            LookAtTarget(target->position());
            if (!isAttacking) {
                // Time counts only in range and between shots, so the gap from one shot to the
                // next is the animation's length plus attackTime. A target that steps out pauses
                // the countdown: with attackTime 2 and 0.5 seconds counted, 1.5 remain on its
                // return.
                currentTimeToAttack -= world().time().deltaTime;
                if (currentTimeToAttack <= 0) {
                    isAttacking = true;
                    if (auto* a = anim.Get()) a->Play("Shoot");
                    currentTimeToAttack = attackTime;
                }
            }
            engine::GameObject* aim = Target();
            auto* aimHealth = aim ? aim->GetComponent<Health>() : nullptr;
            if (aimHealth && aimHealth->IsDead()) {
                StopAllRoutines();
                attackCancellationSource.Destroy();
            }
        }
        co_await engine::Yield(attackCancellationSource);
    }
}

engine::Task BossFinalLevel::Health_OnDeath() {
    BossDeathCommon();
    if (auto* a = anim.Get()) a->Play("Run_End");
    // The event's handlers run arbitrary code that may destroy this boss, so the reference is
    // tested before any member is touched again.
    engine::Ref<BossFinalLevel> self(this);
    CallEvent();
    if (!self) co_return;
    int defaultLayer = engine::Layers::NameToLayer("Default");
    // A negative index means the layer name was not found; layer 0 is used then.
    gameObject().SetLayer(defaultLayer >= 0 ? defaultLayer : 0);
    if (auto* outline = outlineHighlight.Get()) outline->SetEnabled(false);
    UnsubscribeFromDetection();
    DetectionTrigger_OnTargetExit(nullptr);
    attackCancellationSource.Destroy();
    destroyCancellationSource.CreateCancellationSource();
    if (auto* a = agent.Get()) {
        // The attack loop leaves the stopping distance at attackRange, which would halt the
        // closing walk that far short of each route point.
        a->SetStoppingDistance(0);
        a->SetAutoBraking(false);
    }
    // Unlike the other bosses' deaths, this one does not go on to Enemy::Health_OnDeath, so the
    // body stays available to the battle.
    if (auto* collider = GetComponent<engine::Collider>()) collider->SetEnabled(false);
}

}  // namespace DefaultNamespace
