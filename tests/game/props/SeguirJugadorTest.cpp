/*
 * Moves a player point by hand and checks the horizontal distance a follower keeps from it, which
 * has to stay between 2 and 10 units.
 */
#include "game/props/SeguirJugador.h"

#include <gtest/gtest.h>

#include "engine/math/Vec3.h"
#include "PropScene.h"

using props::PropScene;

namespace {

TEST(SeguirJugador, KeepsBehindThePlayerWithinItsDistances) {
    struct Case {
        float startDistance;
        float kept;
    };
    // 5 lies within the range and is left alone, 1 is pushed out to 2 and 30 is pulled in to 10,
    // each within a single frame.
    for (Case c : {Case{5, 5}, Case{1, 2}, Case{30, 10}}) {
        SCOPED_TRACE(c.startDistance);
        PropScene s;
        engine::Transform* player = s.Point("Player", {0, 0, c.startDistance});
        auto* follower = s.world.CreateGameObject("Dog")->AddComponent<SeguirJugador>();
        follower->jugador = player;
        s.Frames(1);
        EXPECT_NEAR(engine::Vec3::HorizontalDistance(follower->transform().position(), player->position()), c.kept, 1e-3);
        // The player walks off along x; the follower stays within its distances and turns toward it.
        for (int f = 0; f < 120; ++f) {
            // 0.05 a frame is 3 units a second, or 6 units over the loop.
            player->SetPosition(player->position() + engine::Vector3(0.05f, 0, 0));
            s.Frames(1);
            float d = engine::Vec3::HorizontalDistance(follower->transform().position(), player->position());
            ASSERT_GE(d, 2 - 1e-3);
            ASSERT_LE(d, 10 + 1e-3);
        }
    }
}

TEST(SeguirJugador, StandingOnThePlayerGivesNoNaN) {
    PropScene s;
    engine::Transform* player = s.Point("Player", {0, 0, 0});
    auto* follower = s.world.CreateGameObject("Dog")->AddComponent<SeguirJugador>();
    follower->jugador = player;
    // With both at the origin there is no direction between them; normalising that zero-length
    // vector would divide by zero and put NaN into the position.
    s.Frames(3);
    engine::Vector3 p = follower->transform().position();
    EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.z));
    EXPECT_NEAR(engine::Vec3::HorizontalDistance(p, player->position()), 2, 1e-3) << "pushed out to the minimum";
}

}  // namespace
