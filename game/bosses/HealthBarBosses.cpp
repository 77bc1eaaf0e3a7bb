/*
 * Passes the boss's health events, and the battle's requests to show the bar or mark a heal, on to
 * whichever bar is registered as a service. Each call fetches the bar through Bar(), so a missing
 * one simply makes the call do nothing.
 */
#include "game/bosses/HealthBarBosses.h"

#include "engine/core/ComponentRegistration.h"
#include "engine/core/GameObject.h"
#include "game/core/ServiceLocator.h"

namespace DefaultNamespace {

PB_REGISTER_COMPONENT(HealthBarBosses)

void HealthBarBosses::Awake() {
    health = GetComponent<Health>();
    if (auto* h = health.Get()) {
        h->OnHealthChange.Add(this, &HealthBarBosses::HealthOn_HealthChange);
        h->OnDeath.Add(this, &HealthBarBosses::Health_OnDeath);
    }
}

void HealthBarBosses::Start() {
    // Looked up in Start rather than Awake because the bar registers itself in its own Awake.
    healthBarBossUI = ServiceLocator::GetService<IHealthBarBossUI>();
    // Sets the opening value, which would otherwise wait for the first health change.
    if (auto* h = health.Get())
        if (auto* bar = Bar()) bar->UpdateSlider(h->life, h->maxLife);
}

IHealthBarBossUI* HealthBarBosses::Bar() {
    // The registry forgets a destroyed bar, so asking it again is how a gone bar reads as none.
    IHealthBarBossUI* current = ServiceLocator::GetService<IHealthBarBossUI>();
    if (current != healthBarBossUI) healthBarBossUI = current;
    return healthBarBossUI;
}

void HealthBarBosses::ActivateHealthBar(bool activate) {
    if (auto* bar = Bar()) bar->ShowHealthBar(activate);
}

void HealthBarBosses::Healing(bool activate) {
    if (auto* bar = Bar()) bar->ActivateHealing(activate);
}

void HealthBarBosses::HealthOn_HealthChange(float currentHealth, float maxHealth) {
    if (auto* bar = Bar()) bar->UpdateSlider(currentHealth, maxHealth);
}

void HealthBarBosses::Health_OnDeath() {
    if (auto* bar = Bar()) {
        // The healing look is ended before hiding, so a bar shown again does not come back green.
        bar->ActivateHealing(false);
        bar->ShowHealthBar(false);
    }
}

}  // namespace DefaultNamespace
