/*
 * Adds a damage-triggered heal to the common enemy and gives the bosses shared steps for pursuit
 * and death. Damage reported by Health is summed in Health_OnDamageTaken, which at the threshold
 * ends the attack and starts HealAsync; that task ticks until life is full or StopHeal ends it.
 * Two states steer the rest: isHealing blocks damage and new pursuits, and a working attack token
 * means that a pursuit is on.
 */
#include "game/bosses/BossBase.h"

#include <string>

#include "engine/core/ComponentRegistration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/math/Format.h"
#include "engine/routines/Wait.h"

namespace DefaultNamespace {

PB_REGISTER_COMPONENT(BossBase)

BossBase::BossBase() { OnHeal.Add("none", [] {}); }

void BossBase::Describe(engine::Fields& f) {
    Enemy::Describe(f);
    f.Field("anim", anim);
    f.Field("takenDamageToHeal", takenDamageToHeal);
    f.Field("healRate", healRate);
    f.Field("healQuantity", healQuantity);
    f.Method("StopHeal", &BossBase::StopHeal);
}

void BossBase::Awake() {
    Enemy::Awake();
    healthBarBosses = GetComponent<HealthBarBosses>();
    if (auto* h = health.Get()) h->OnDamageTaken.Add(this, &BossBase::Health_OnDamageTaken);
}

void BossBase::OnValidate() {
    Enemy::OnValidate();
    // Written as a negated comparison so that a NaN rate is reported along with zero and negative
    // ones.
    if (!(healRate > 0))
        engine::Log::Error(Type().name + " on \"" + gameObject().name() + "\": field \"healRate\" is " +
                           engine::Format::General(healRate) +
                           "; it must be above 0, or a heal never gives life and lasts until the battle stops it");
}

void BossBase::Update() {
    // Speed comes from the agent's actual velocity, so the animation follows real motion and not
    // the destination that was ordered.
    if (auto* a = anim.Get())
        if (auto* nav = agent.Get()) a->SetFloat("Speed", glm::length(nav->velocity()));
}

void BossBase::OnDestroy() {
    healCancellationSource.Destroy();
    Enemy::OnDestroy();
}

void BossBase::TakeDamage(float damage, engine::Ref<engine::GameObject> damageCauser) {
    if (isHealing) return;
    Enemy::TakeDamage(damage, damageCauser);
}

void BossBase::GoToLocation(const engine::Vector3& location) {
    if (auto* a = agent.Get()) a->SetDestination(location);
}

void BossBase::SetLayer(const char* name) {
    int layer = engine::Layers::NameToLayer(name);
    // A negative index leaves the object on its current layer.
    if (layer >= 0) gameObject().SetLayer(layer);
}

void BossBase::Health_OnDamageTaken(float damageTaken) {
    currentTakenDamage += damageTaken;
    if (currentTakenDamage < takenDamageToHeal) return;
    // The surplus is dropped: with a threshold of 500, hits of 300 and 250 start a heal at 550 and
    // the next count begins at 0, not at 50.
    currentTakenDamage = 0;
    currentDamageHealed = 0;
    healCancellationSource.CreateCancellationSource();
    // Besides ending the attack, this makes the token stop working, without which BossEnter would
    // refuse the pursuit that follows the heal.
    attackCancellationSource.Destroy();
    if (auto* a = anim.Get()) {
        a->SetBool("IsShooting", false);
        a->SetBool("IsHealing", true);
    }
    OnStartHealing();
    // HealAsync raises OnHeal before its first wait, and a listener may remove the boss, so the
    // members below are touched only if it still exists.
    engine::Ref<BossBase> self(this);
    HealAsync().Forget();
    if (!self) return;
    if (auto* bar = healthBarBosses.Get()) bar->Healing(true);
    SetLayer("Default");
    if (auto* outline = outlineHighlight.Get()) outline->SetEnabled(false);
}

engine::Task BossBase::HealAsync() {
    engine::Ref<BossBase> self(this);
    OnHeal.Invoke();
    if (!self) co_return;
    isHealing = true;
    float t = 0;
    while (isHealing) {
        Health* h = health.Get();
        if (!h) co_return;
        // t counts in ticks, not seconds. At healRate 1 and frames of 0.3 s it reaches 1.2 on the
        // fourth frame, gives one tick and restarts from 0, so a frame never yields more than one.
        t += world().time().deltaTime * healRate;
        if (t >= 1) {
            h->IncreaseLife(healQuantity);
            currentDamageHealed += 1;
            t = 0;
        }
        // Checked in each pass, also without a tick, so life filled from elsewhere ends the heal
        // too.
        if (h->life >= h->maxLife) {
            StopHeal();
            co_return;
        }
        co_await engine::Yield(healCancellationSource);
    }
}

void BossBase::StopHeal() {
    // A dead boss fights no more: a battle that stops the heal after the death changes nothing.
    if (health && health->IsDead()) return;
    SetLayer("Enemy");
    if (auto* outline = outlineHighlight.Get()) outline->SetEnabled(false);
    OnStopHealing();
    if (auto* bar = healthBarBosses.Get()) bar->Healing(false);
    healCancellationSource.Destroy();
    // Must be false before the pursuit is taken up again, as BossEnter turns away a boss that is
    // healing.
    isHealing = false;
    // Without a target there is no one to pursue: the boss waits for the next detection or hit.
    if (engine::Transform* target = currentTarget.Get()) DetectionTrigger_OnTargetEnter(target);
    if (auto* a = anim.Get()) a->SetBool("IsHealing", false);
}

void BossBase::BossEnter(engine::Transform* target) {
    // The working token doubles as the sign of a running pursuit, so a repeated enter starts no
    // second AttackAsync.
    if (attackCancellationSource.IsTokenWorking() || !health || health->IsDead() || isHealing) return;
    if (!target || !CanAttack()) return;
    attackCancellationSource.CreateCancellationSource();
    AttackAsync(target).Forget();
    currentTarget = target;
    if (auto* bar = healthBarBosses.Get()) bar->ActivateHealthBar(true);
}

bool BossBase::BossMayLeave() const {
    return attackCancellationSource.IsTokenWorking() && !forceToFollow && !isHealing;
}

void BossBase::BossEndPursuit() {
    // With no target left, a later StopHeal has nobody to pursue.
    currentTarget = nullptr;
    if (auto* trigger = detectionTrigger.Get()) trigger->ResetViewRange();
}

void BossBase::BossDeathCommon() {
    // A heal started by the lethal hit ends with the boss.
    healCancellationSource.Destroy();
    // Cleared by hand because StopHeal returns early for a dead boss and would leave the flag and
    // the animation on.
    isHealing = false;
    if (auto* a = anim.Get()) a->SetBool("IsHealing", false);
    if (auto* bar = healthBarBosses.Get()) bar->ActivateHealthBar(false);
}

void BossBase::StopCountingDamage() {
    // Names the same object and method as the Add in Awake, which is how the event finds the entry
    // to drop.
    if (auto* h = health.Get()) h->OnDamageTaken.Remove(this, &BossBase::Health_OnDamageTaken);
}

}  // namespace DefaultNamespace
