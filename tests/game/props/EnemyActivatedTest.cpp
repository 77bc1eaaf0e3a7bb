/*
 * Tests that contact with the player, through a trigger volume or against a solid body, activates
 * a list of inactive objects. Unlike a direct call to a handler, these tests place or move bodies
 * and let the simulation report the contact.
 */
#include "game/props/EnemyActivated.h"

#include <gtest/gtest.h>

#include "PropScene.h"

using props::PropScene;

namespace {

TEST(EnemyActivated, ThePlayerWalkingInWakesTheWaitingEnemiesAndNobodyElseDoes) {
    PropScene s;
    engine::GameObject* first = s.world.CreateGameObject("Waiting1");
    engine::GameObject* second = s.world.CreateGameObject("Waiting2");
    first->SetActive(false);
    second->SetActive(false);
    auto* wake = s.Volume("Ambush", {0, 0, 0})->AddComponent<EnemyActivated>();
    wake->objectsToActivate = {first, nullptr, second};  // an unset entry is passed over
    engine::GameObject* enemy = s.Walker("Enemy", "Enemy", {10, 0, 0});
    s.Frames(1);
    // The enemy goes in first and alone, so objects that are still asleep afterwards show that its
    // tag was refused.
    enemy->transform().SetPosition({0, 0, 0});
    s.Run(0.2);
    EXPECT_FALSE(first->activeSelf());
    s.Walker("Player", "Player", {0.5f, 0, 0});
    s.Run(0.2);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_TRUE(second->activeSelf());
}

TEST(EnemyActivated, ABumpOfThePlayerAgainstItsSolidBodyWakesThemToo) {
    PropScene s;
    engine::GameObject* waiting = s.world.CreateGameObject("Waiting");
    waiting->SetActive(false);
    auto* wake = s.Block("Door", {0, 0, 0})->AddComponent<EnemyActivated>();
    wake->objectsToActivate = {waiting};
    // About 3 m at 5 m/s takes some 0.6 s, so the bump falls well within the 1.5 s run.
    s.Ball("Player", "Player", {0, 0, -3}, {0, 0, 5});
    s.Run(1.5);
    EXPECT_TRUE(waiting->activeSelf());
}

}  // namespace
