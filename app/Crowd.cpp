/*
 * Adds one object to the scene, a trigger box with an enemy spawner on it, and sets the spawner up
 * to do the rest. It has to run after the scene is loaded, because the enemies to copy are looked
 * up in the world.
 */
#include "app/Crowd.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/data/TemplateRef.h"
#include "engine/physics/BoxCollider.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemySpawner.h"

namespace app {

engine::GameObject* AddRespawningCrowd(engine::World& world, int enemies, float halfSide) {
    using DefaultNamespace::EnemySpawner;
    std::vector<engine::TemplateRef> prototypes;
    // The prototypes are the enemies kept inactive in the scene for spawners to copy.
    for (Enemies::Enemy* e : world.FindObjectsOfType<Enemies::Enemy>(true))
        if (!e->gameObject().activeInHierarchy()) prototypes.emplace_back(&e->gameObject());
    // Leaves before anything is created, so a scene without prototypes stays unchanged.
    if (prototypes.empty()) return nullptr;

    engine::GameObject* go = world.CreateGameObject("Crowd");
    // A negative number means there is no such layer; the object then keeps its default one.
    if (int sensor = engine::Layers::NameToLayer("Sensor"); sensor >= 0) go->SetLayer(sensor);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    // The size is the full width: a half side of 10 gives a box 20 by 20.
    box->SetSize({2 * halfSide, 1, 2 * halfSide});
    auto* spawner = go->AddComponent<EnemySpawner>();
    spawner->toBeRespawn = std::move(prototypes);
    spawner->randomEnemiesToBeSpawned = {enemies, enemies + 1};
    spawner->autoRespawn = true;
    spawner->respawnMethodType = EnemySpawner::RespawnMethodType::AfterAGivenTime;
    spawner->respawnAfterTime = {1, 3};
    spawner->spawnMethodType = EnemySpawner::SpawnMethodType::RandomInsideSpawner;
    return go;
}

}  // namespace app
