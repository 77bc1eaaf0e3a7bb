/*
 * Takes a mine from first contact to blast. The trigger arms it and has the derived class schedule
 * its own explosion method, which comes back through Detonate to play the animation and start the
 * delayed blast.
 */
#include "game/combat/LandMine.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/routines/Wait.h"
#include "game/combat/ExplosionTargets.h"

void LandMine::Describe(engine::Fields& f) {
    f.Field("anim", anim);
    f.Field("timeToExplode", timeToExplode);
    f.Field("explosionRadius", explosionRadius);
    f.Field("enemyDamage", enemyDamage);
    f.Field("playerDamage", playerDamage);
    f.Field("maskToHit", maskToHit);
}

void LandMine::OnTriggerEnter(engine::Collider& other) {
    const engine::GameObject& who = other.gameObject();
    if (!who.CompareTag("Player") && !who.CompareTag("Enemy")) return;
    // The flag is never cleared, so a second contact, even by another body, cannot schedule a
    // second explosion.
    if (isPlayingMine_) return;
    isPlayingMine_ = true;
    PlayState(ArmingState());
    ScheduleExplosion(timeToExplode);
}

void LandMine::PlayState(const char* state) {
    if (auto* a = anim.Get()) a->Play(state);
}

void LandMine::Detonate(const char* explosionState) {
    PlayState(explosionState);
    Blast().Forget();
}

engine::Task LandMine::Blast() {
    // Targets are gathered after this wait, so whoever left the radius meanwhile is spared and
    // whoever entered it is hit.
    co_await engine::DelayReal(kBlastDelayMilliseconds);

    engine::Ref<engine::GameObject> self(&gameObject());
    for (const auto& found : ExplosionTargets::InRange(transform().position(), explosionRadius, maskToHit)) {
        engine::Collider* collider = found.Get();
        // Ground, the mine's own volume or a pickup on those layers have nothing to hurt.
        if (!collider) continue;
        // The tag picks the damage: a collider tagged Player never falls through to the enemy
        // branch, even when PlayerAt finds no one.
        if (collider->gameObject().CompareTag("Player")) {
            if (auto* player = ExplosionTargets::PlayerAt(*collider)) player->TakeDamage(playerDamage, self);
        } else if (auto* enemy = ExplosionTargets::EnemyAt(*collider)) {
            enemy->TakeDamage(enemyDamage, self);
        }
    }
}

