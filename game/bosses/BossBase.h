#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/routines/Task.h"
#include "game/bosses/HealthBarBosses.h"
#include "game/core/TaskCancellationSource.h"
#include "game/enemies/Enemy.h"

namespace DefaultNamespace {

// The end of a level: an enemy that, each time the damage it took since its last heal reaches
// takenDamageToHeal, stops fighting, becomes invulnerable and heals step by step until its life is
// full or the boss battle stops the heal (its reinforcements are all dead). It raises OnHeal when a
// heal starts. While it heals it ignores damage and detection; it never flees.
class BossBase : public Enemies::Enemy {
    PB_COMPONENT(BossBase)
public:
    engine::Ref<engine::Animator> anim;
    float takenDamageToHeal = 500;
    float healRate = 1;      // heal ticks per second
    float healQuantity = 5;  // life per tick
    float currentTakenDamage = 0;
    float currentDamageHealed = 0;  // ticks since the last heal started
    bool isHealing = false;

    engine::Event<> OnHeal;

    BossBase();

    void Describe(engine::Fields& f) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    // Also reports a heal that could never tick.
    void OnValidate() override;

    // Damage while healing is ignored entirely: no life lost, no pursuit started, nothing counted.
    void TakeDamage(float damage, engine::Ref<engine::GameObject> damageCauser) override;
    // Ends a heal at once and takes up the pursuit of the target it had, if it still has one.
    void StopHeal();
    void GoToLocation(const engine::Vector3& location);

    virtual void OnStartHealing() {}
    virtual void OnStopHealing() {}

    HealthBarBosses* healthBar() const { return healthBarBosses.Get(); }

protected:
    void Health_OnDamageTaken(float damageTaken);
    engine::Task HealAsync();

    void Flee() override {}
    // The enter shared by the bosses: nothing while pursuing, dead or healing; otherwise a pursuit
    // starts and the boss bar shows. Bosses raise no alert.
    void BossEnter(engine::Transform* target);
    // Whether an exit ends the pursuit: only while pursuing, not forced to follow, not healing.
    bool BossMayLeave() const;
    // The exit's end of the pursuit once the boss's own flags are cleared.
    void BossEndPursuit();
    // The steps of a boss's death that every boss shares: no heal survives it, the bar hides.
    void BossDeathCommon();
    // The last step of a death: the damage count lets go of the Health.
    void StopCountingDamage();

    Core::TaskCancellationSource healCancellationSource;
    engine::Ref<HealthBarBosses> healthBarBosses;

private:
    void SetLayer(const char* name);
};

}  // namespace DefaultNamespace
