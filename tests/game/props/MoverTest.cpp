/*
 * Tests a mover that waits, visits its points in order and then either stops at the last one or,
 * with ten points, keeps cycling through the final three. MoverScene builds a mover with a chosen
 * number of points and an animator on a child object. Visits turns the changes of the target index
 * into a list of points reached, while other tests read the position, the Moving flag and
 * finished.
 */
#include "game/props/Mover.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/math/Vec3.h"
#include "PropScene.h"

using props::PropScene;

namespace {

// A mover with `count` points one metre apart along x, fast enough to reach each in a frame or two.
struct MoverScene : PropScene {
    Mover* mover = nullptr;
    engine::Animator* animator = nullptr;
    explicit MoverScene(int count) {
        engine::GameObject* drone = world.CreateGameObject("Drone");
        mover = drone->AddComponent<Mover>();
        // At 60 frames a second this is 1 m a frame, the same as the spacing of the points.
        mover->velocidad = 60;
        mover->esperaInicial = 0.5f;
        mover->esperaPuntos = 0.1f;
        // A new mover already holds five points at the origin, which would otherwise come before
        // the ones added here.
        mover->puntos.clear();
        for (int i = 0; i < count; ++i) mover->puntos.push_back({static_cast<float>(i + 1), 0, 0});
        animator = AnimatorOn(world.CreateGameObject("Model", drone));
    }
    // The index of each point in the order the mover reached it, over `seconds`.
    std::vector<int> Visits(double seconds) {
        std::vector<int> out;
        int frames = static_cast<int>(seconds * 60);
        for (int f = 0; f < frames; ++f) {
            int before = mover->puntoActual();
            Frames(1);
            // The index moves on when a point is reached, so the earlier value names that point.
            if (mover->puntoActual() != before) out.push_back(before);
        }
        return out;
    }
};

TEST(Mover, WithTenPointsItVisitsThemAllThenCyclesFromTheEighth) {
    MoverScene s(10);
    std::vector<int> visits = s.Visits(3.0);
    ASSERT_GE(visits.size(), 16u);
    // After 9 the route returns to index 7, the eighth point, and repeats 7, 8, 9. Indices 0 to 6
    // are visited only once.
    std::vector<int> expected{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 7, 8, 9, 7, 8, 9};
    EXPECT_EQ(std::vector<int>(visits.begin(), visits.begin() + 16), expected);
}

TEST(Mover, WaitsFirstAndAtEachPointWithMovingOnOnlyWhileItTravels) {
    MoverScene s(3);
    s.mover->velocidad = 1;  // one second per leg
    // 0.45 s is just short of the 0.5 s first wait. The 0.2 s run further down passes it, so the
    // mover is travelling by then.
    s.Run(0.45);
    EXPECT_EQ(s.mover->transform().position(), (engine::Vector3{0, 0, 0})) << "the first wait";
    EXPECT_FALSE(s.animator->GetBool("Moving"));
    s.Run(0.2);
    EXPECT_TRUE(s.animator->GetBool("Moving"));
    EXPECT_TRUE(s.mover->enMovimiento());
    // Reaches point 0 at 1.5 s and rests 0.1 s.
    while (s.mover->puntoActual() == 0 && s.Now() < 3) s.Frames(1);
    EXPECT_NEAR(s.Now(), 1.5, 0.02);
    EXPECT_FALSE(s.animator->GetBool("Moving"));
}

TEST(Mover, WithSevenPointsOrFewerItStopsAtItsLastPoint) {
    // One point, a middling number and the largest count that still ends the route instead of
    // cycling.
    for (int count : {1, 5, 7}) {
        SCOPED_TRACE(count);
        MoverScene s(count);
        // Even seven points need little more than a second here: 0.5 s of first wait, then a frame
        // or two of travel and 0.1 s of rest for each.
        s.Run(3.0);
        EXPECT_TRUE(s.mover->finished());
        EXPECT_TRUE(engine::Vec3::Equal(s.mover->transform().position(), s.mover->puntos.back()));
        EXPECT_FALSE(s.animator->GetBool("Moving"));
        s.Run(1.0);
        EXPECT_TRUE(engine::Vec3::Equal(s.mover->transform().position(), s.mover->puntos.back())) << "it stays";
    }
}

TEST(Mover, TheDefaultFivePointsAtTheOriginLeaveItAtTheOrigin) {
    PropScene s;
    auto* mover = s.world.CreateGameObject("Mover")->AddComponent<Mover>();
    ASSERT_EQ(mover->puntos.size(), 5u);
    s.Run(8.0);
    // The points coincide with the mover's own position, so it has no distance to cover but must
    // still work through all five and finish.
    EXPECT_TRUE(mover->finished());
    EXPECT_EQ(mover->transform().position(), (engine::Vector3{0, 0, 0}));
}

TEST(Mover, NoPointsMeansItNeverMoves) {
    PropScene s;
    auto* mover = s.world.CreateGameObject("Mover")->AddComponent<Mover>();
    mover->puntos.clear();
    // Starting away from the origin makes a stray move toward a default point visible.
    mover->transform().SetPosition({1, 2, 3});
    s.Run(3.0);
    EXPECT_EQ(mover->transform().position(), (engine::Vector3{1, 2, 3}));
}

}  // namespace
