#pragma once

// The area records enemies, so it waits for the enemy base.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "game/enemies/Enemy.h"

// A trigger volume that records the enemies entering it, so the boss arena can clear them all at
// once when its fight starts. A boss is never recorded.
class EnemiesDieArea : public engine::Behaviour {
    PB_COMPONENT(EnemiesDieArea)
public:
    // Removes every recorded enemy still there (no death sequence), then switches the area off.
    void KillAllEnemies();

    // The recorded enemies; an entry reads as none once its enemy left without dying.
    const std::vector<engine::Ref<Enemies::Enemy>>& enemies() const { return enemies_; }

    void Describe(engine::Fields& f) override;
    void Awake() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void Enemy_OnDeath(engine::Handle enemy);
    void Prune();
    std::string HandlerKey() const;

    std::vector<engine::Ref<Enemies::Enemy>> enemies_;
};

