/*
 * Tests a walker that waits, runs to the next of its points and starts over after the last,
 * switching between the Idle and Run clips. The main test samples the target index on each frame
 * and records its changes, which gives the order of the legs.
 */
#include "game/props/MoveWithAnimation.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/math/Vec3.h"
#include "PropScene.h"

using props::PropScene;

namespace {

TEST(MoveWithAnimation, IdlesThenRunsToPointOneTwoThenZeroAndRoundAgain) {
    PropScene s;
    engine::GameObject* cat = s.world.CreateGameObject("Cat");
    auto* clips = cat->AddComponent<engine::Animation>();
    clips->AddClip("Idle", 2.0f, true);
    clips->AddClip("Run", 0.5f, true);
    auto* walk = cat->AddComponent<MoveWithAnimation>();
    walk->velocidadMovimiento = 10;
    walk->tiempoEspera = 0.5f;
    walk->puntos = {s.Point("P0", {0, 0, 0}), s.Point("P1", {0, 0, 5}), s.Point("P2", {5, 0, 5})};

    s.Frames(1);
    EXPECT_EQ(clips->currentClip(), "Idle");
    EXPECT_FALSE(walk->moviendo());
    std::vector<int> legs;
    // With 0.5 s waits and legs of 5, 5 and about 7.1 m at 10 m/s, a round takes some 3.2 s, so 5
    // s is enough for four legs.
    for (int f = 0; f < 60 * 5; ++f) {
        int before = walk->puntoActual();
        s.Frames(1);
        // The index changes as a leg begins, not on arrival, so the clip must already be Run in
        // that same frame.
        if (walk->puntoActual() != before) {
            legs.push_back(walk->puntoActual());
            EXPECT_EQ(clips->currentClip(), "Run");
            EXPECT_TRUE(walk->moviendo());
        }
    }
    ASSERT_GE(legs.size(), 4u);
    EXPECT_EQ(std::vector<int>(legs.begin(), legs.begin() + 4), (std::vector<int>{1, 2, 0, 1}));
}

TEST(MoveWithAnimation, NoPointsMeansItStaysIdle) {
    PropScene s;
    auto* walk = s.world.CreateGameObject("Cat")->AddComponent<MoveWithAnimation>();
    s.Run(3.0);
    EXPECT_FALSE(walk->moviendo());
    EXPECT_EQ(walk->puntoActual(), 0);
}

}  // namespace
