/*
 * Checks the speed and the axis of the spin by letting it run for 0.9 s and examining the rotation
 * it has reached.
 */
#include "game/props/RotateObjectSphere.h"

#include <gtest/gtest.h>

#include "engine/math/Rotation.h"
#include "PropScene.h"

using props::PropScene;

namespace {

TEST(RotateObjectSphere, SpinsAHundredDegreesASecondAboutItsOwnUpByDefault) {
    PropScene s;
    auto* spin = s.world.CreateGameObject("Coin")->AddComponent<RotateObjectSphere>();
    s.Run(0.9);
    // 0.9 s at 100 degrees a second is 90 degrees.
    EXPECT_NEAR(engine::Rotation::Angle(spin->transform().rotation(), engine::Rotation::Euler(0, 90, 0)), 0, 0.5);
}

TEST(RotateObjectSphere, TurnsAboutItsOwnAxesNotTheWorlds) {
    PropScene s;
    auto* spin = s.world.CreateGameObject("Toy")->AddComponent<RotateObjectSphere>();
    spin->transform().SetRotation(engine::Rotation::Euler(0, 0, 90));  // its up now points along -x
    s.Run(0.9);
    // A quarter turn about the world's up would have carried this axis from -x into the z
    // direction, leaving up.x near 0.
    engine::Vector3 up = engine::Rotation::Up(spin->transform().rotation());
    EXPECT_NEAR(up.x, -1, 1e-3) << "spinning about its own up leaves that axis where it was";
}

}  // namespace
