#pragma once

#include <vector>

#include "engine/render/ParticleSystem.h"
#include "game/bosses/BossBase.h"
#include "game/combat/FlameColliderDetector.h"

namespace DefaultNamespace {

// The flamethrower boss: at its attack range it turns its flames on, and the player takes a hit for
// every hitRate seconds spent inside the flame volume (no hit roll; contact time carries over).
class BossLevel4 : public BossBase {
    PB_COMPONENT(BossLevel4)
public:
    static constexpr float kNewAttackRange = 0.3f;

    std::vector<engine::Ref<engine::ParticleSystem>> fireParticleSystem;
    engine::Ref<FlameColliderDetector> flameColliderDetector;
    float hitRate = 0.5f;

    void Describe(engine::Fields& f) override;
    void OnStartHealing() override;

    bool usingFire() const { return wasUsingFire; }

protected:
    void DetectionTrigger_OnTargetEnter(engine::Transform* target) override;
    void DetectionTrigger_OnTargetExit(engine::Transform* target) override;
    engine::Task AttackAsync(engine::Transform* target) override;
    engine::Task Health_OnDeath() override;

private:
    void StartFire();
    void StopFire();

    bool wasUsingFire = false;
};

}  // namespace DefaultNamespace
