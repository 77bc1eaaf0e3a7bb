#pragma once

// An enemy that stands where it is put: the enemy base's life and death without any pursuit, for
// the components that only count or clear enemies.

#include "game/enemies/Enemy.h"
#include "engine/core/ComponentType.h"

namespace spawntest {

class StandingEnemy : public Enemies::Enemy {
    PB_COMPONENT(StandingEnemy)
protected:
    void Flee() override {}
    void DetectionTrigger_OnTargetEnter(engine::Transform*) override {}
    void DetectionTrigger_OnTargetExit(engine::Transform*) override {}
    engine::Task AttackAsync(engine::Transform*) override { co_return; }
};

}  // namespace spawntest

