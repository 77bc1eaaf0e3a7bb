// The character is found through the service registry, as a look-up of the scene by type found it:
// while it lives, is active and belongs to the world asking.

#include "game/player/IPlayerCharacter.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/core/ServiceLocator.h"
#include "tests/game/enemies/StandingEnemy.h"
#include "game/player/Player.h"

using DefaultNamespace::IPlayerCharacter;

namespace {

Script::Player* MakeCharacter(engine::World& world, const char* name = "Hero") {
    return world.CreateGameObject(name)->AddComponent<Script::Player>();
}

TEST(IPlayerCharacter, TheCharacterIsFoundWhileItLivesAndIsActive) {
    engine::World world;
    Script::Player* hero = MakeCharacter(world);
    EXPECT_EQ(IPlayerCharacter::In(world), hero);
    EXPECT_EQ(&hero->CharacterObject(), &hero->gameObject());
    EXPECT_EQ(hero->CharacterHealth(), hero->health.Get()) << "the health the character woke with";

    hero->gameObject().SetActive(false);
    EXPECT_EQ(IPlayerCharacter::In(world), nullptr) << "an inactive character is not in the scene";
    hero->gameObject().SetActive(true);
    EXPECT_EQ(IPlayerCharacter::In(world), hero);

    {
        engine::World other;
        EXPECT_EQ(IPlayerCharacter::In(other), nullptr) << "another world's character";
        world.MakeCurrent();
    }
    world.DestroyImmediate(&hero->gameObject());
    EXPECT_EQ(IPlayerCharacter::In(world), nullptr);
    EXPECT_EQ(ServiceLocator::GetService<IPlayerCharacter>(), nullptr) << "the key went with it";
}

// Only the registered character gives the key up: a second one going leaves the first found.
TEST(IPlayerCharacter, ASecondCharacterGoingLeavesTheFirstRegistered) {
    engine::World world;
    Script::Player* first = MakeCharacter(world, "First");
    Script::Player* second = MakeCharacter(world, "Second");
    EXPECT_EQ(IPlayerCharacter::In(world), first);
    world.DestroyImmediate(&second->gameObject());
    EXPECT_EQ(IPlayerCharacter::In(world), first);
    world.DestroyImmediate(&first->gameObject());
    EXPECT_EQ(IPlayerCharacter::In(world), nullptr);
    // The next character to come takes the key.
    Script::Player* third = MakeCharacter(world, "Third");
    EXPECT_EQ(IPlayerCharacter::In(world), third);
}

// An enemy placed before the character in a scene wakes first; it still gets the character, when
// the character registers.
TEST(IPlayerCharacter, AnEnemyThatWakesBeforeTheCharacterStillFindsIt) {
    engine::World world;
    world.BeginCreationBatch();
    auto* enemy = world.CreateGameObject("Enemy")->AddComponent<spawntest::StandingEnemy>();
    Script::Player* hero = MakeCharacter(world);
    world.EndCreationBatch();
    EXPECT_EQ(enemy->playerObject(), &hero->gameObject());
    auto* later = world.CreateGameObject("Later")->AddComponent<spawntest::StandingEnemy>();
    EXPECT_EQ(later->playerObject(), &hero->gameObject());
}

}  // namespace
