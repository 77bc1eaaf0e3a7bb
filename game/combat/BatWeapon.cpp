/*
 * Turns a fire request into a bat swing whose damage waits for the animation. FireWeapon2 stores
 * the target, checks the cooldown, updates the combo and plays the clip. The clip's events then
 * come back through AnimationEvents to SwingStarted, SwingHit and SwingEnded, which lock the
 * attack, deal the damage and unlock it. These subscriptions last only while the component is
 * enabled.
 */
#include "game/combat/BatWeapon.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/GameObject.h"
#include "engine/core/StateHasher.h"
#include "engine/core/Time.h"
#include "engine/data/Fields.h"
#include "engine/math/Vec3.h"
#include "engine/routines/Wait.h"
#include "game/combat/IDamagable.h"

namespace DefaultNamespace {

PB_REGISTER_COMPONENT(BatWeapon)

void BatWeapon::OnEnable() {
    // Taking the bat out makes it ready, even if a swing was cut short when it was put away.
    allowToAttack = true;
    if (AnimationEvents* events = animationEvents.Get()) {
        events->OnBateoStart.Add(this, &BatWeapon::SwingStarted);
        events->OnBateoHit.Add(this, &BatWeapon::SwingHit);
        events->OnBateoEnd.Add(this, &BatWeapon::SwingEnded);
    }
}

void BatWeapon::OnDisable() {
    if (AnimationEvents* events = animationEvents.Get()) {
        events->OnBateoStart.Remove(this, &BatWeapon::SwingStarted);
        events->OnBateoHit.Remove(this, &BatWeapon::SwingHit);
        events->OnBateoEnd.Remove(this, &BatWeapon::SwingEnded);
    }
    // SwingEnded can't arrive once unsubscribed, so the flag is dropped here; left set, it would
    // make the first swing after re-enabling a special one.
    specialBateo = false;
}

void BatWeapon::Update() {
    const float dt = engine::Time::deltaTime();
    currentTimeToShootAgain -= dt;
    currentMinTimeToAcummSpecial += dt;
}

void BatWeapon::FireWeapon2(TargetData target) {
    // Stored before the cooldown check, so even a refused call changes the target that a swing
    // already under way will strike.
    targetData = target;
    // allowToAttack falls only when the clip raises its start event; until then the cooldown alone
    // holds back a second swing.
    if (currentTimeToShootAgain > 0 || !allowToAttack) return;
    currentTimeToShootAgain = timeToShootAgain;
    // A swing that comes too late neither counts toward the combo nor resets it.
    if (currentProduceSpecialBateoEvery == 0 || currentMinTimeToAcummSpecial <= minTimeToAcummSpecial)
        currentProduceSpecialBateoEvery += 1;
    // Restarted by a late swing too, so the next swing is timed from this one and can still
    // complete the combo.
    currentMinTimeToAcummSpecial = 0;
    // With produceSpecialBateoEvery at 2, the first swing takes the counter from 0 to 1 and a
    // timely second takes it to 2, which makes that swing special and restarts the count at 0.
    if (currentProduceSpecialBateoEvery >= produceSpecialBateoEvery) {
        currentProduceSpecialBateoEvery = 0;
        specialBateo = true;
    }
    if (engine::Animator* a = animator.Get()) a->Play(specialBateo ? idBateoSpecial : idBateo, 2);
}

void BatWeapon::SwingStarted() { allowToAttack = false; }

void BatWeapon::SwingHit() {
    if (!targetData.IsLive()) return;
    engine::Transform* target = targetData.transform.Get();
    // Reach is measured when the hit event comes, not when the swing began, so a target can step
    // away in time. A distance of exactly 3 still hits.
    if (engine::Vec3::HorizontalDistance(transform().position(), target->position()) > kReach) return;
    if (engine::AudioSource* source = audioSource.Get()) source->Play();
    Damage(target->gameObject().GetComponent<IDamagable>(), specialBateo ? bateoSpecialDamage : bateoDamage);
}

void BatWeapon::SwingEnded() {
    allowToAttack = true;
    specialBateo = false;
}

engine::Task BatWeapon::StartWeapon() {
    weaponData.cancellationSource.CreateCancellationSource();
    while (weaponData.cancellationSource.IsTokenWorking()) {
        ScanStep(lastEnemyHit);
        co_await engine::Yield(weaponData.cancellationSource);
    }
}

void BatWeapon::HashState(engine::StateHasher& h) const {
    h.Add(allowToAttack);
    h.Add(specialBateo);
    h.Add(currentTimeToShootAgain);
    h.Add(currentProduceSpecialBateoEvery);
    h.Add(currentMinTimeToAcummSpecial);
}

void BatWeapon::Describe(engine::Fields& f) {
    WeaponBase::Describe(f);
    f.Field("idBateo", idBateo);
    f.Field("idBateoSpecial", idBateoSpecial);
    f.Field("produceSpecialBateoEvery", produceSpecialBateoEvery);
    f.Field("minTimeToAcummSpecial", minTimeToAcummSpecial);
    f.Field("timeToShootAgain", timeToShootAgain);
    f.Field("bateoDamage", bateoDamage);
    f.Field("bateoSpecialDamage", bateoSpecialDamage);
    f.Field("animator", animator);
    f.Field("animationEvents", animationEvents);
    f.Field("specialBateo", specialBateo);
}

}  // namespace DefaultNamespace
