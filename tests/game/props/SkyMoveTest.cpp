/*
 * Checks that a separate object turns the scene's sky in step with game time, and that it does no
 * harm when there is no sky.
 */
#include "game/props/SkyMove.h"

#include <gtest/gtest.h>

#include "engine/data/Fields.h"
#include "engine/render/Sky.h"
#include "PropScene.h"

using props::PropScene;

namespace {

TEST(SkyMove, TurnsTheScenesSkyAtItsRateOfGameTime) {
    PropScene s;
    auto* sky = s.world.CreateGameObject("Sky")->AddComponent<engine::Sky>();
    auto* turner = s.world.CreateGameObject("SkyTurner")->AddComponent<SkyMove>();
    turner->SetSkyRotation(1.5f);
    s.Run(10.0);
    // Compared with the world's own clock, which counts the frames really stepped. The next line
    // checks the amount: 1.5 a second for 10 s is 15.
    EXPECT_NEAR(sky->rotation(), 1.5f * s.Now(), 1e-3);
    EXPECT_NEAR(sky->rotation(), 15.0f, 0.05f);
    s.world.time().timeScale = 0;
    float frozen = sky->rotation();
    s.Run(1.0);
    EXPECT_FLOAT_EQ(sky->rotation(), frozen) << "game time stands still in a pause";
}

TEST(SkyMove, ASceneWithoutASkyIsLeftAlone) {
    PropScene s;
    s.world.CreateGameObject("SkyTurner")->AddComponent<SkyMove>()->SetSkyRotation(2);
    s.Run(1.0);
    EXPECT_EQ(engine::Sky::Current(), nullptr);
}

}  // namespace
