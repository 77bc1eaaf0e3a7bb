/*
 * Follows a walker through its list of waypoints once, noting the time and the animator state at
 * each arrival. It moves only in x and z, pauses between legs and stops after the last waypoint.
 */
#include "game/props/WaypointMovement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PropScene.h"

using props::PropScene;

namespace {

TEST(WaypointMovement, WalksEachWaypointOnceAtItsOwnHeightPausingAndPlayingItsState) {
    PropScene s;
    engine::GameObject* forklift = s.world.CreateGameObject("Forklift");
    forklift->transform().SetPosition({0, 1, 0});
    engine::Animator* animator = s.AnimatorOn(forklift);
    auto* walk = forklift->AddComponent<WaypointMovement>();
    walk->speed = 5;
    // In x and z these are three legs of 5 units each. The heights 7, -3 and 0 all differ from the
    // forklift's 1, so taking on any of them would show.
    walk->waypoints = {s.Point("W0", {5, 7, 0}), s.Point("W1", {5, -3, 5}), s.Point("W2", {0, 0, 5})};

    std::vector<std::string> states;
    std::vector<double> arrivals;
    for (int f = 0; f < 60 * 10; ++f) {
        int before = walk->currentWaypointIndex();
        s.Frames(1);
        EXPECT_FLOAT_EQ(forklift->transform().position().y, 1) << "its own height, whatever the waypoints'";
        // The index moves on at each arrival, the last one included, which gives three entries.
        if (walk->currentWaypointIndex() != before) {
            arrivals.push_back(s.Now());
            states.push_back(animator->GetCurrentStateInfo(0).name);
        }
    }
    EXPECT_EQ(states, (std::vector<std::string>{"Anim_0", "Anim_1", "Anim_2"}));
    ASSERT_EQ(arrivals.size(), 3u);
    // 5 m at 5 m/s, then a 1.5 s pause before each next leg.
    EXPECT_NEAR(arrivals[0], 1.0, 0.03);
    EXPECT_NEAR(arrivals[1] - arrivals[0], 2.5, 0.05);
    EXPECT_NEAR(arrivals[2] - arrivals[1], 2.5, 0.05);
    // The last arrival is at about 6 s of the 10 s run, so a walk back to the first waypoint would
    // have shown.
    EXPECT_FALSE(walk->isMoving()) << "stopped for good after the last";
    EXPECT_EQ(forklift->transform().position(), (engine::Vector3{0, 1, 5}));
}

}  // namespace
