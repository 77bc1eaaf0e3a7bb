/*
 * Logs each hit with the world's scaled and unscaled clocks, so that tests can check its amount,
 * causer and moment.
 */
#include "DamageRecorder.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

PB_REGISTER_COMPONENT(DamageRecorder)

void DamageRecorder::TakeDamage(float damage, engine::Ref<engine::GameObject> damageCauser) {
    total += damage;
    scaledTimes.push_back(world().time().time);
    realTimes.push_back(world().time().unscaledTime);
    engine::GameObject* causer = damageCauser.Get();
    // The cast drops any fraction: 14.5 is written as 14.
    hits.push_back(std::to_string(static_cast<int>(damage)) + " from " + (causer ? causer->name() : "none"));
}
