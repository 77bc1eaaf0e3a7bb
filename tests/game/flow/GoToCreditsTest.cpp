/*
 * Checks that the credits component replaces the active scene with Creditos within one frame of
 * its call, starting from Menu.
 */
#include "game/flow/GoToCredits.h"

#include <gtest/gtest.h>

#include "FlowTestWorld.h"
#include "engine/scene/SceneManager.h"

using namespace DefaultNamespace;
using flowtest::FlowTestWorld;

namespace {

TEST(GoToCredits, LoadsTheCreditsAtOnce) {
    FlowTestWorld f;
    ASSERT_TRUE(f.scenes().LoadSceneNow("Menu"));
    f.world.CreateGameObject("Creditos")->AddComponent<GoToCredits>()->Credits();
    f.Frames(1);
    EXPECT_EQ(f.scenes().activeSceneName(), "Creditos");
}

}  // namespace
