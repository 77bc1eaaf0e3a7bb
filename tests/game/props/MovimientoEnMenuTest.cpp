/*
 * Places a figure near two points, runs game time and reads its position to check how it walks and
 * waits. Without a start point the figure must not move, even when its end point is set.
 */
#include "game/props/MovimientoEnMenu.h"

#include <gtest/gtest.h>

#include "engine/math/Vec3.h"
#include "PropScene.h"

using props::PropScene;

namespace {

TEST(MovimientoEnMenu, WalksToTheStartWaitsTwiceThenPacesBetweenTheEnds) {
    PropScene s;
    auto* figure = s.world.CreateGameObject("Figure")->AddComponent<MovimientoEnMenu>();
    figure->transform().SetPosition({0, 0, -2});
    figure->startPoint = s.Point("Start", {0, 0, 0});
    figure->endPoint = s.Point("End", {0, 0, 4});
    // 1 s to the start, 2 × 2 s there, 2 s to the end.
    s.Run(1.05);
    EXPECT_TRUE(engine::Vec3::Equal(figure->transform().position(), {0, 0, 0}) ||
                engine::Vec3::Distance(figure->transform().position(), {0, 0, 0}) < 0.01f);
    // The clock reaches 4.85 s. Arrival at 1 s plus two waits of 2 s puts the departure at 5 s, so
    // it has not left yet.
    s.Run(3.8);
    EXPECT_LT(figure->transform().position().z, 0.01f) << "still waiting at the start";
    s.Run(0.5);
    EXPECT_GT(figure->transform().position().z, 0.1f) << "on its way to the end";
    s.Run(2.0);
    EXPECT_NEAR(figure->transform().position().z, 4, 0.02);
    s.Run(2.0);
    // The clock reaches 9.35 s. It arrived at 7 s and left again at 9 s, so at 2 units a second it
    // is near z = 3.3.
    EXPECT_LT(figure->transform().position().z, 4) << "after waitTime it walks back";
}

TEST(MovimientoEnMenu, WithoutAStartPointItStandsStill) {
    PropScene s;
    auto* figure = s.world.CreateGameObject("Figure")->AddComponent<MovimientoEnMenu>();
    figure->endPoint = s.Point("End", {0, 0, 4});
    s.Run(5.0);
    EXPECT_EQ(figure->transform().position(), (engine::Vector3{0, 0, 0}));
}

}  // namespace
