/*
 * Prepares the world the boss tests share. SetUp and TearDown extend those of the enemy rig with
 * the enemy layer's name and the clearing of the bar service. MakeBossBar builds a complete bar
 * from plain objects and keeps it in bar for the tests to read.
 */
#include "tests/game/bosses/BossTestRig.h"

#include "engine/core/Layers.h"
#include "game/bosses/IHealthBarBossUI.h"
#include "game/core/ServiceLocator.h"

namespace BossesTest {

void BossRig::SetUp() {
    EnemyRig::SetUp();
    engine::Layers::SetName(10, "Enemy");
}

void BossRig::TearDown() {
    EnemyRig::TearDown();
    // ServiceLocator is reached through static calls, so the slot is cleared or a later test
    // without a bar could find the old one.
    ServiceLocator::RemoveService<DefaultNamespace::IHealthBarBossUI>(nullptr, false);
}

DefaultNamespace::HealthBarBossesUI* BossRig::MakeBossBar() {
    world.BeginCreationBatch();
    engine::GameObject* root = world.CreateGameObject("BarraJefe");
    engine::GameObject* container = world.CreateGameObject("Contenedor", root);
    auto* slider = container->AddComponent<engine::Slider>();
    engine::GameObject* fill = world.CreateGameObject("Relleno", container);
    auto* image = fill->AddComponent<engine::Image>();
    engine::GameObject* label = world.CreateGameObject("Vida", container);
    auto* text = label->AddComponent<engine::Text>();
    engine::GameObject* sparkles = world.CreateGameObject("Chispas", root);
    auto* particles = sparkles->AddComponent<engine::ParticleSystem>();
    particles->SetPlayOnAwake(false);
    particles->SetLoop(true);
    bar = root->AddComponent<DefaultNamespace::HealthBarBossesUI>();
    // The references are filled in before the batch ends, so the bar is complete by the time
    // creation is finished.
    bar->container = container;
    bar->slider = slider;
    bar->lifeBar = image;
    bar->lifeText = text;
    bar->healingParticleSystem = particles;
    container->SetActive(false);
    world.EndCreationBatch();
    return bar;
}

}  // namespace BossesTest
