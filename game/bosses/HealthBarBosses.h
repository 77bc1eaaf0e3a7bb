#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Ref.h"
#include "game/bosses/IHealthBarBossUI.h"
#include "game/combat/Health.h"

namespace DefaultNamespace {

// On the boss: drives the HUD's boss bar from the boss's Health.
class HealthBarBosses : public engine::Behaviour {
    PB_COMPONENT(HealthBarBosses)
public:
    void Awake() override;
    void Start() override;

    void ActivateHealthBar(bool activate);
    void Healing(bool activate);

private:
    void HealthOn_HealthChange(float currentHealth, float maxHealth);
    void Health_OnDeath();
    // The bar service, looked up again if the one found first has gone (none in a scene without a HUD).
    IHealthBarBossUI* Bar();

    engine::Ref<Health> health;
    IHealthBarBossUI* healthBarBossUI = nullptr;
};

}  // namespace DefaultNamespace
