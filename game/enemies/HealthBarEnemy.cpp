/*
 * Shows a pooled life bar over an enemy for a short time after its health changes. Awake
 * subscribes to the health events and looks up the pool; the first change borrows a bar, and later
 * ones reuse it and restart the timer. The timer, death and removal all end in HideHealthBar,
 * which returns it.
 */
#include "game/enemies/HealthBarEnemy.h"

#include <algorithm>

#include "engine/core/ComponentRegistration.h"
#include "engine/core/GameObject.h"
#include "engine/data/Fields.h"
#include "game/core/ServiceLocator.h"

PB_REGISTER_COMPONENT(HealthBarEnemy)

namespace {
constexpr float kShortestShow = 0.2f;
}

void HealthBarEnemy::Describe(engine::Fields& f) {
    f.Field("timeToDisappearAfterShown", timeToDisappearAfterShown);
    f.Field("distanceFromHead", distanceFromHead);
    f.Method("HideHealthBar", &HealthBarEnemy::HideHealthBar);
}

// Raises a shorter time to the minimum: 0.05 becomes 0.2.
void HealthBarEnemy::OnValidate() { timeToDisappearAfterShown = std::max(timeToDisappearAfterShown, kShortestShow); }

void HealthBarEnemy::Awake() {
    health = GetComponent<DefaultNamespace::Health>();
    if (auto* h = health.Get()) {
        h->OnHealthChange.Add(this, &HealthBarEnemy::HealthOn_HealthChange);
        h->OnDeath.Add(this, &HealthBarEnemy::Health_OnDeath);
    }
    healthBarEnemyUIPool = ServiceLocator::GetService<IPool<HealthBarEnemyUI>>();
}

IPool<HealthBarEnemyUI>* HealthBarEnemy::Pool() const {
    if (!healthBarEnemyUIPool) return nullptr;
    // The stored pointer is only compared until the locator confirms that the same pool is still
    // registered.
    return ServiceLocator::GetService<IPool<HealthBarEnemyUI>>() == healthBarEnemyUIPool ? healthBarEnemyUIPool : nullptr;
}

void HealthBarEnemy::HealthOn_HealthChange(float currentHealth, float maxHealth) {
    if (!healthBarEnemyUI) {
        // Without a pool in the scene (a scene without the HUD) the enemy simply shows no bar.
        IPool<HealthBarEnemyUI>* pool = Pool();
        if (!pool) return;
        healthBarEnemyUI = pool->GetObject();
        if (!healthBarEnemyUI) return;
        healthBarEnemyUI->SetTarget(&transform(), distanceFromHead);
    }
    // Restarts the countdown: with a time of 1, changes at 0 and 0.6 seconds hide the bar at 1.6.
    CancelInvoke();
    Invoke(&HealthBarEnemy::HideHealthBar, timeToDisappearAfterShown);
    healthBarEnemyUI->ShowHealthBar(true);
    healthBarEnemyUI->UpdateSlider(currentHealth, maxHealth);
}

void HealthBarEnemy::HideHealthBar() {
    HealthBarEnemyUI* bar = healthBarEnemyUI.Get();
    // Cleared first, so a second call, such as removal after death, finds no bar and does not
    // release it twice.
    healthBarEnemyUI = nullptr;
    if (!bar) return;
    bar->SetTarget(nullptr, 0);
    if (IPool<HealthBarEnemyUI>* pool = Pool()) pool->ReleaseObject(bar);
}

void HealthBarEnemy::Health_OnDeath() { HideHealthBar(); }

// Removed without dying (a flight, the clear-out zone): the bar goes back instead of following a
// target that is gone.
void HealthBarEnemy::OnDestroy() { HideHealthBar(); }
