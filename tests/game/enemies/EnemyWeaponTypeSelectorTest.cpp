/*
 * Checks that each GetEnemyType call hands out a new pair holding the selector's type and
 * animator, and that UnSelect and Select switch its game object off and on at once, with no frame
 * stepped.
 */
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/core/World.h"
#include "game/enemies/EnemyWeaponTypeSelector.h"

using namespace engine;
using Enemies::EnemyWeaponType;
using Enemies::EnemyWeaponTypeSelector;

TEST(EnemyWeaponTypeSelector, GivesAFreshPairOfTypeAndAnimator) {
    World world;
    GameObject* body = world.CreateGameObject("Seco");
    auto* animator = body->AddComponent<Animator>();
    auto* selector = body->AddComponent<EnemyWeaponTypeSelector>();
    selector->enemyWeaponType = EnemyWeaponType::Seco;
    selector->thisAnimator = animator;
    auto a = selector->GetEnemyType();
    auto b = selector->GetEnemyType();
    // Both pairs are still held here, so differing addresses prove separate objects.
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a->enemyWeaponType, EnemyWeaponType::Seco);
    EXPECT_EQ(a->animator.Get(), animator);
    selector->UnSelect();
    EXPECT_FALSE(body->activeSelf());
    selector->Select();
    EXPECT_TRUE(body->activeSelf());
}
