#pragma once

#include "game/bosses/BossBase.h"

namespace DefaultNamespace {

// The gunfire boss: chases to its attack range and shoots the player from there, once per
// attackTime, alternating two shot states on its body; each shot hits unless the roll fails.
class BossLevel1 : public BossBase {
    PB_COMPONENT(BossLevel1)
public:
    static constexpr float kNewAttackRange = 0.3f;

protected:
    void DetectionTrigger_OnTargetEnter(engine::Transform* target) override;
    void DetectionTrigger_OnTargetExit(engine::Transform* target) override;
    engine::Task AttackAsync(engine::Transform* target) override;
    engine::Task Health_OnDeath() override;
};

}  // namespace DefaultNamespace
