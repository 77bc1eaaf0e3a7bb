#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// Wakes the enemies waiting (inactive) in the scene when the player touches it or walks into it.
// Fires on every such contact; waking an awake enemy changes nothing.
class EnemyActivated : public engine::Behaviour {
    PB_COMPONENT(EnemyActivated)
public:
    std::vector<engine::Ref<engine::GameObject>> objectsToActivate;

    void Describe(engine::Fields& f) override;
    void OnValidate() override;
    void OnCollisionEnter(engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void ActivarEnemigos(const engine::GameObject* toucher);
};
