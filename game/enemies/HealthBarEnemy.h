#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Ref.h"
#include "game/combat/Health.h"
#include "game/core/IPool.h"
#include "game/enemies/HealthBarEnemyUI.h"

// On an enemy: takes a life bar from the pool when its life changes, keeps it up to date while the
// changes keep coming, and gives it back timeToDisappearAfterShown seconds after the last one, at
// once on death, and when the enemy is removed without dying.
class HealthBarEnemy : public engine::Behaviour {
    PB_COMPONENT(HealthBarEnemy)
public:
    float timeToDisappearAfterShown = 1;  // at least 0.2
    float distanceFromHead = 1;

    void Describe(engine::Fields& f) override;
    void OnValidate() override;
    void Awake() override;
    void OnDestroy() override;

    HealthBarEnemyUI* heldBar() const { return healthBarEnemyUI.Get(); }

private:
    void HealthOn_HealthChange(float currentHealth, float maxHealth);
    void Health_OnDeath();
    void HideHealthBar();
    // The pool service while it is still registered (it reads as none once destroyed).
    IPool<HealthBarEnemyUI>* Pool() const;

    engine::Ref<DefaultNamespace::Health> health;
    IPool<HealthBarEnemyUI>* healthBarEnemyUIPool = nullptr;
    engine::Ref<HealthBarEnemyUI> healthBarEnemyUI;
};
