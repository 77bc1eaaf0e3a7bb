/*
 * Checks the running count of what a character loses in a run, and the health it ends with. The
 * world is stepped first and AfterFrame is called after each step, so the tally looks at finished
 * frames. One world holds the Arena scene with a player, the other an object that is no character.
 */
#include "app/CharacterTally.h"

#include <gtest/gtest.h>

#include "app/PlaySession.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "game/combat/Health.h"
#include "game/player/Player.h"
#include "tests/game/GameContent.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Damage is what the character lost, however much it healed between; a heal never pays it back.
TEST(CharacterTally, CountsEveryLossAndTheHealthAtTheEnd) {
    gamecontent::GameContent content;
    engine::World world;
    engine::Random::InitState(1);
    std::string error;
    ASSERT_TRUE(app::LoadNamedScene(world, "Arena", error)) << error;
    app::CharacterTally tally(world);
    world.StepFrames(1, kDt);
    tally.AfterFrame();
    ASSERT_TRUE(tally.sawCharacter());
    auto* player = world.FindFirstObjectOfType<Script::Player>();
    ASSERT_NE(player, nullptr);
    DefaultNamespace::Health& health = *player->health;
    const float full = health.life;

    // Each change gets a frame of its own. The losses 20 and 10 add up to 30, while the health
    // ends at full - 20 + 15 - 10, which is full - 15.
    health.ReduceLife(20);
    world.StepFrames(1, kDt);
    tally.AfterFrame();
    health.IncreaseLife(15);
    world.StepFrames(1, kDt);
    tally.AfterFrame();
    health.ReduceLife(10);
    world.StepFrames(1, kDt);
    tally.AfterFrame();

    EXPECT_FLOAT_EQ(tally.damageTaken(), 30);
    EXPECT_FLOAT_EQ(tally.health(), full - 15);
    EXPECT_FALSE(tally.coins()) << "the arena has no coin counter";
}

TEST(CharacterTally, ARunWithoutACharacterHasNothingToTell) {
    engine::World world;
    world.CreateGameObject("Nobody");
    app::CharacterTally tally(world);
    world.StepFrames(3, kDt);
    tally.AfterFrame();
    EXPECT_FALSE(tally.sawCharacter());
    EXPECT_FLOAT_EQ(tally.damageTaken(), 0);
}

}  // namespace
