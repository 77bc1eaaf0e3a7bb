/*
 * Moves simulated agents over small meshes and checks where they go, how fast, and when they count
 * as arrived. The usual course is to build a mesh, put a NavCrowd on it, add an agent, set a
 * destination, and then call Update with a fixed step while reading the state back. Agents are
 * addressed by the id that AddAgent returns, with -1 for a refusal. The mesh is declared before
 * the crowd, so it is destroyed after it. Where calls are meant to be refused, LogCapture counts
 * the warnings next to the checks of return values.
 */
#include "engine/navigation/NavCrowd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

// A fixed step makes step counts readable as time: 60 updates are one second.
constexpr float kDt = 1.0f / 60.0f;
const Quaternion kNoTurn(1.0f, 0.0f, 0.0f, 0.0f);

// A 20 x 20 m floor at `top` with a 3 m block over x < 16, z > 4: an L-shaped corridor, 4 m wide,
// along z = 0..4 and then up x = 16..20.
std::unique_ptr<NavMesh> LCorridor(float top = 0.0f) {
    NavMeshGeometry g;
    // The arguments are centre and half extents, so the slab covers 0 to 20 in x and z and its
    // upper face lies exactly at `top`.
    g.AddBox({10.0f, top - 0.5f, 10.0f}, {10.0f, 0.5f, 10.0f}, kNoTurn, true);
    // This one covers x 0 to 16 and z 4 to 20 and rises from `top` to `top` + 3. The final false
    // marks it as not walkable.
    g.AddBox({8.0f, top + 1.5f, 12.0f}, {8.0f, 1.5f, 8.0f}, kNoTurn, false);
    std::string error;
    auto mesh = NavMesh::Build(g, {}, &error);
    // A fatal ASSERT needs a function returning void, so this only records the failure; each
    // caller has to assert on the returned pointer before using it.
    EXPECT_NE(mesh, nullptr) << error;
    return mesh;
}

// Only the two faces that border the corridor are tested and the height is ignored. A point
// exactly on a face counts as outside.
bool InsideBlock(const Vector3& p) { return p.x < 16.0f && p.z > 4.0f; }

// Steps until the agent arrives or `maxSteps` pass; returns the steps taken.
int WalkUntilArrived(NavCrowd& crowd, int id, int maxSteps) {
    // Arrival is read after each update, so the smallest result is 1, even for an agent that had
    // arrived before the call. Running out of steps gives -1, which is why callers compare with >
    // 0.
    for (int step = 1; step <= maxSteps; ++step) {
        crowd.Update(kDt);
        if (crowd.HasArrived(id)) return step;
    }
    return -1;
}

TEST(NavCrowd, AgentWalksAroundTheCornerAndStopsWithinItsStoppingDistance) {
    auto mesh = LCorridor();
    ASSERT_NE(mesh, nullptr);
    struct Case {
        float stoppingDistance;
        bool autoBraking;
    };
    for (const Case c : {Case{0.0f, true}, Case{0.5f, true}, Case{2.0f, true}, Case{0.0f, false}, Case{1.0f, false}}) {
        SCOPED_TRACE(testing::Message() << "stop " << c.stoppingDistance << " braking " << c.autoBraking);
        NavCrowd crowd(*mesh);
        NavAgentParams params;
        params.stoppingDistance = c.stoppingDistance;
        params.autoBraking = c.autoBraking;
        const int id = crowd.AddAgent({2, 0, 2}, params);
        ASSERT_GE(id, 0);
        const Vector3 goal(18, 0, 18);
        ASSERT_TRUE(crowd.SetDestination(id, goal));
        EXPECT_FALSE(crowd.IsPartialPath(id));
        // A path computed directly on the mesh serves as the yardstick for the distance that the
        // crowd reports.
        const float pathLength = mesh->FindPath({2, 0, 2}, goal).length;
        EXPECT_NEAR(crowd.RemainingDistance(id), pathLength, 0.05f);

        // About 29 m at 3.5 m/s is some 500 steps; allow twice that.
        float previous = crowd.RemainingDistance(id);
        int steps = 0;
        for (; steps < 1000 && !crowd.HasArrived(id); ++steps) {
            crowd.Update(kDt);
            const Vector3 p = crowd.Position(id);
            ASSERT_FALSE(InsideBlock(p)) << "step " << steps << " at " << p.x << ", " << p.z;
            EXPECT_NEAR(p.y, 0.0f, 0.05f);
            // Progress is compared once per 30 updates, half a second, so that tiny changes from
            // one step to the next do not matter. The first comparison comes at steps = 29, after
            // the 30th update.
            if (steps % 30 == 29) {
                const float remaining = crowd.RemainingDistance(id);
                EXPECT_LT(remaining, previous) << "step " << steps;
                previous = remaining;
            }
        }
        ASSERT_TRUE(crowd.HasArrived(id)) << "not there after " << steps << " steps";
        // The stop has to fall in a narrow band around the stopping distance: for 2.0 that is 1.9
        // to 2.011. With a distance of 0 the lower limit is negative and only the upper one tells
        // anything.
        EXPECT_LE(crowd.RemainingDistance(id), c.stoppingDistance + 0.011f);
        EXPECT_GE(crowd.RemainingDistance(id), c.stoppingDistance - 0.1f);
        EXPECT_EQ(crowd.Velocity(id), Vector3(0.0f));

        // It stays where it stopped.
        const Vector3 stoppedAt = crowd.Position(id);
        for (int i = 0; i < 120; ++i) crowd.Update(kDt);
        EXPECT_LT(glm::length(crowd.Position(id) - stoppedAt), 1e-3f);
        EXPECT_TRUE(crowd.HasArrived(id));
    }
}

TEST(NavCrowd, AutoBrakingSlowsDownOverTheLastMetre) {
    auto mesh = LCorridor();
    ASSERT_NE(mesh, nullptr);
    for (const bool braking : {true, false}) {
        NavCrowd crowd(*mesh);
        NavAgentParams params;
        params.autoBraking = braking;
        const int id = crowd.AddAgent({2, 0, 2}, params);
        ASSERT_TRUE(crowd.SetDestination(id, {14, 0, 2}));
        float fastestNearEnd = 0.0f, fastestFarOut = 0.0f;
        for (int i = 0; i < 600 && !crowd.HasArrived(id); ++i) {
            crowd.Update(kDt);
            const float speed = glm::length(crowd.Velocity(id));
            const float left = crowd.RemainingDistance(id);
            // The lower bound skips readings of exactly zero. Keeping the fastest value in the
            // last 0.4 m means that a braking agent must be slow all through this stretch, while
            // the other needs only one fast sample.
            if (left < 0.4f && left > 0.0f) fastestNearEnd = std::max(fastestNearEnd, speed);
            if (left > 3.0f) fastestFarOut = std::max(fastestFarOut, speed);
        }
        ASSERT_TRUE(crowd.HasArrived(id)) << "braking " << braking;
        // Both variants have to reach full speed far out, so that a slow finish can only come from
        // braking and not from an agent that was slow throughout.
        EXPECT_NEAR(fastestFarOut, params.speed, 0.05f);
        if (braking) {
            EXPECT_LT(fastestNearEnd, 0.75f * params.speed);
        } else {
            EXPECT_GT(fastestNearEnd, 0.95f * params.speed);
        }
        EXPECT_LT(glm::length(crowd.Position(id) - Vector3(14, 0, 2)), 0.02f);
    }
}

TEST(NavCrowd, DestinationInsideAnObstacleEndsNextToIt) {
    auto mesh = LCorridor();
    ASSERT_NE(mesh, nullptr);
    NavCrowd crowd(*mesh);
    const int id = crowd.AddAgent({2, 0, 2}, {});
    ASSERT_TRUE(crowd.SetDestination(id, {8, 0, 7}));
    const Vector3 end = crowd.Destination(id);
    EXPECT_FALSE(InsideBlock(end));
    // The requested point is 3 m behind the face at z = 4 and 8 m from the one at x = 16. The
    // nearest floor is therefore straight across: x stays 8 and z ends about 0.6 m short of the
    // face.
    EXPECT_NEAR(end.x, 8.0f, 0.1f);
    EXPECT_NEAR(end.z, 3.4f, 0.25f);
    ASSERT_GT(WalkUntilArrived(crowd, id, 600), 0);
    const Vector3 p = crowd.Position(id);
    EXPECT_LT(glm::length(p - end), 0.02f);
    EXPECT_FALSE(InsideBlock(p));
}

TEST(NavCrowd, UnreachableDestinationGivesAPartialPathToTheNearestPoint) {
    NavMeshGeometry g;
    g.AddBox({10, -0.5f, 10}, {10, 0.5f, 10}, kNoTurn, true);
    g.AddBox({15, 1.5f, 15}, {2, 1.5f, 2}, kNoTurn, true);  // a platform too high to climb
    std::string error;
    auto mesh = NavMesh::Build(g, {}, &error);
    ASSERT_NE(mesh, nullptr) << error;
    NavCrowd crowd(*mesh);
    NavAgentParams params;
    params.stoppingDistance = 0.3f;
    const int id = crowd.AddAgent({2, 0, 2}, params);
    // The point lies on the platform's upper face at y = 1.5 + 1.5 = 3, which no path from the
    // floor joins. The call still succeeds, and only IsPartialPath tells that the request itself
    // cannot be met.
    ASSERT_TRUE(crowd.SetDestination(id, {15, 3, 15}));
    EXPECT_TRUE(crowd.IsPartialPath(id));
    const Vector3 end = crowd.Destination(id);
    EXPECT_NEAR(end.y, 0.0f, 0.05f);
    ASSERT_GT(WalkUntilArrived(crowd, id, 900), 0);
    // For a partial path, arrival and remaining distance are measured to the end of that path, not
    // to the requested point.
    EXPECT_LE(crowd.RemainingDistance(id), params.stoppingDistance + 0.01f);
    EXPECT_TRUE(crowd.IsPartialPath(id));
    // A new, reachable destination has to clear the partial flag left by the previous one.
    ASSERT_TRUE(crowd.SetDestination(id, {18, 0, 2}));
    EXPECT_FALSE(crowd.IsPartialPath(id));
}

TEST(NavCrowd, DestinationOnHighGroundIsFoundFromGroundLevel) {
    auto mesh = LCorridor(3.0f);
    ASSERT_NE(mesh, nullptr);
    NavCrowd crowd(*mesh);
    const int id = crowd.AddAgent({2, 0, 2}, {});
    ASSERT_GE(id, 0);
    EXPECT_NEAR(crowd.Position(id).y, 3.0f, 0.05f);
    // The chase aims at the target with its height dropped to zero.
    ASSERT_TRUE(crowd.SetDestination(id, {12, 0, 2}));
    // Destination returns the point found on the mesh, at height 3, not the requested one at
    // height 0.
    EXPECT_NEAR(crowd.Destination(id).y, 3.0f, 0.05f);
    EXPECT_FALSE(crowd.IsPartialPath(id));
    ASSERT_GT(WalkUntilArrived(crowd, id, 600), 0);
    EXPECT_NEAR(crowd.Position(id).x, 12.0f, 0.02f);
    EXPECT_NEAR(crowd.Position(id).y, 3.0f, 0.05f);
}

TEST(NavCrowd, WarpMovesTheAgentAtOnce) {
    auto mesh = LCorridor();
    ASSERT_NE(mesh, nullptr);
    NavCrowd crowd(*mesh);
    const int id = crowd.AddAgent({2, 0, 2}, {});
    ASSERT_TRUE(crowd.SetDestination(id, {18, 0, 18}));
    // Half a second of walking gives the agent a velocity and a path, both of which the warp has
    // to discard.
    for (int i = 0; i < 30; ++i) crowd.Update(kDt);

    ASSERT_TRUE(crowd.Warp(id, {18, 7, 10}));
    // The requested height of 7 is dropped; the agent lands on the floor at 0.
    EXPECT_LT(glm::length(crowd.Position(id) - Vector3(18, 0, 10)), 0.05f);
    EXPECT_EQ(crowd.Velocity(id), Vector3(0.0f));
    EXPECT_FALSE(crowd.HasDestination(id));
    EXPECT_TRUE(crowd.IsActive(id));
    // If anything of the old destination had survived, these steps would pull the agent away.
    for (int i = 0; i < 30; ++i) crowd.Update(kDt);
    EXPECT_LT(glm::length(crowd.Position(id) - Vector3(18, 0, 10)), 1e-3f);

    // Far from any mesh the warp fails and leaves the agent alone.
    EXPECT_FALSE(crowd.Warp(id, {500, 0, 500}));
    EXPECT_LT(glm::length(crowd.Position(id) - Vector3(18, 0, 10)), 1e-3f);
    // Inside the block it lands on the nearest walkable point.
    ASSERT_TRUE(crowd.Warp(id, {15, 0, 10}));
    // The request is 1 m inside the face at x = 16, and the agent ends about 0.6 m outside it.
    EXPECT_NEAR(crowd.Position(id).x, 16.6f, 0.25f);
    // It walks on from there.
    ASSERT_TRUE(crowd.SetDestination(id, {18, 0, 2}));
    EXPECT_GT(WalkUntilArrived(crowd, id, 600), 0);
}

TEST(NavCrowd, ZeroVelocityStopsTheAgentAtOnce) {
    auto mesh = LCorridor();
    ASSERT_NE(mesh, nullptr);
    NavCrowd crowd(*mesh);
    const NavAgentParams params;
    const int id = crowd.AddAgent({2, 0, 2}, params);
    ASSERT_TRUE(crowd.SetDestination(id, {14, 0, 2}));
    for (int i = 0; i < 60; ++i) crowd.Update(kDt);
    // Makes sure that the agent is really moving; otherwise the stop below would prove nothing.
    ASSERT_GT(glm::length(crowd.Velocity(id)), 3.0f);

    // Unlike SetStopped, which lets the agent brake over several steps, this takes effect before
    // the next update.
    crowd.SetVelocity(id, Vector3(0.0f));
    EXPECT_EQ(crowd.Velocity(id), Vector3(0.0f));
    const Vector3 before = crowd.Position(id);
    crowd.Update(kDt);
    // From rest it can only have gained one step of acceleration.
    EXPECT_LE(glm::length(crowd.Position(id) - before), params.acceleration * kDt * kDt + 1e-4f);
    // One step adds at most acceleration * kDt of speed. Moving at that speed for the whole step
    // gives the acceleration * kDt * kDt allowed above for the position.
    EXPECT_LE(glm::length(crowd.Velocity(id)), params.acceleration * kDt + 1e-4f);

    // With its speed at zero as well it stays put, keeping its destination.
    crowd.SetVelocity(id, Vector3(0.0f));
    crowd.SetSpeed(id, 0.0f);
    const Vector3 held = crowd.Position(id);
    for (int i = 0; i < 120; ++i) crowd.Update(kDt);
    EXPECT_LT(glm::length(crowd.Position(id) - held), 1e-3f);
    EXPECT_TRUE(crowd.HasDestination(id));
    // Standing still is not arriving: the goal is still metres away.
    EXPECT_FALSE(crowd.HasArrived(id));

    // Restoring the speed is enough to go on, as the destination was kept; no second
    // SetDestination is needed.
    crowd.SetSpeed(id, 3.5f);
    EXPECT_GT(WalkUntilArrived(crowd, id, 600), 0);
}

TEST(NavCrowd, StoppedAgentBrakesAndWalksOnWhenReleased) {
    auto mesh = LCorridor();
    ASSERT_NE(mesh, nullptr);
    NavCrowd crowd(*mesh);
    const int id = crowd.AddAgent({2, 0, 2}, {});
    ASSERT_TRUE(crowd.SetDestination(id, {14, 0, 2}));
    for (int i = 0; i < 60; ++i) crowd.Update(kDt);
    crowd.SetStopped(id, true);
    EXPECT_TRUE(crowd.IsStopped(id));
    // The first second is for braking. Only after the velocity has died down is the position noted
    // and held against another second of updates.
    for (int i = 0; i < 60; ++i) crowd.Update(kDt);
    EXPECT_LT(glm::length(crowd.Velocity(id)), 1e-3f);
    const Vector3 held = crowd.Position(id);
    for (int i = 0; i < 60; ++i) crowd.Update(kDt);
    EXPECT_LT(glm::length(crowd.Position(id) - held), 1e-3f);
    crowd.SetStopped(id, false);
    EXPECT_GT(WalkUntilArrived(crowd, id, 600), 0);
}

TEST(NavCrowd, DestinationWithinTheStoppingDistanceArrivesAtOnce) {
    auto mesh = LCorridor();
    ASSERT_NE(mesh, nullptr);
    NavCrowd crowd(*mesh);
    NavAgentParams params;
    params.stoppingDistance = 3.0f;
    const int id = crowd.AddAgent({2, 0, 2}, params);
    ASSERT_TRUE(crowd.SetDestination(id, {4, 0, 2}));
    // Read before any Update: the goal is 2 m away and the stopping distance is 3 m, so setting
    // the destination alone must already count as arrival.
    EXPECT_TRUE(crowd.HasArrived(id));
    EXPECT_NEAR(crowd.RemainingDistance(id), 2.0f, 0.02f);
    const Vector3 at = crowd.Position(id);
    for (int i = 0; i < 60; ++i) crowd.Update(kDt);
    EXPECT_LT(glm::length(crowd.Position(id) - at), 1e-3f);
    // Moving the destination out of reach sets it walking again.
    ASSERT_TRUE(crowd.SetDestination(id, {10, 0, 2}));
    EXPECT_FALSE(crowd.HasArrived(id));
    ASSERT_GT(WalkUntilArrived(crowd, id, 600), 0);
    // Walking along x towards 10 and stopping 3 m short leaves the agent at 7.
    EXPECT_NEAR(crowd.Position(id).x, 7.0f, 0.1f);
}

TEST(NavCrowd, RemainingDistanceFollowsThePathNotTheStraightLine) {
    auto mesh = LCorridor();
    ASSERT_NE(mesh, nullptr);
    NavCrowd crowd(*mesh);
    const int id = crowd.AddAgent({2, 0, 2}, {});
    // Without a destination the distance reads 0, just as it could at the goal, so HasDestination
    // is needed to tell the two apart.
    EXPECT_EQ(crowd.RemainingDistance(id), 0.0f);
    const Vector3 goal(18, 0, 16);
    ASSERT_TRUE(crowd.SetDestination(id, goal));
    // The straight line is sqrt(16 * 16 + 14 * 14), about 21.3 m, and cuts through the block. A
    // way round the corner near (16.6, 3.4) is about 27.3 m, which leaves room for the margin of
    // 4.
    const float straight = glm::length(goal - Vector3(2, 0, 2));
    EXPECT_GT(crowd.RemainingDistance(id), straight + 4.0f);
    for (int i = 0; i < 120; ++i) crowd.Update(kDt);
    const Vector3 p = crowd.Position(id);
    // After two seconds of walking, the reported distance must match a path freshly computed from
    // where the agent now stands.
    EXPECT_NEAR(crowd.RemainingDistance(id), mesh->FindPath(p, goal).length, 0.05f);
    EXPECT_GT(crowd.RemainingDistance(id), glm::length(goal - p) + 2.0f);
    crowd.ResetDestination(id);
    EXPECT_EQ(crowd.RemainingDistance(id), 0.0f);
    EXPECT_FALSE(crowd.HasDestination(id));
}

TEST(NavCrowd, AgentsPassEachOtherWithoutOverlapping) {
    auto mesh = LCorridor();
    ASSERT_NE(mesh, nullptr);
    NavCrowd crowd(*mesh);
    // The two start on the same line and swap places, so they meet head-on and have to step aside.
    const int a = crowd.AddAgent({2, 0, 2}, {});
    const int b = crowd.AddAgent({14, 0, 2}, {});
    ASSERT_TRUE(crowd.SetDestination(a, {14, 0, 2}));
    ASSERT_TRUE(crowd.SetDestination(b, {2, 0, 2}));
    // Starts above any distance possible on a 20 x 20 m floor, so the first step replaces it.
    float closest = 100.0f;
    for (int i = 0; i < 900 && !(crowd.HasArrived(a) && crowd.HasArrived(b)); ++i) {
        crowd.Update(kDt);
        const Vector3 d = crowd.Position(a) - crowd.Position(b);
        closest = std::min(closest, glm::length(Vector3(d.x, 0, d.z)));
    }
    EXPECT_TRUE(crowd.HasArrived(a));
    EXPECT_TRUE(crowd.HasArrived(b));
    // Two radii of 0.5 m: DetourCrowd lets them brush, not pass through each other.
    EXPECT_GT(closest, 0.8f);
}

TEST(NavCrowd, CrowdChasingAMovingTargetStaysOnTheMesh) {
    auto mesh = LCorridor();
    ASSERT_NE(mesh, nullptr);
    NavCrowd crowd(*mesh);
    NavAgentParams params;
    params.stoppingDistance = 1.5f;
    std::vector<int> ids;
    for (int i = 0; i < 40; ++i) {
        // Odd agents line up along the first leg from x = 1.35, even ones along the second from z
        // = 5. Neighbours in a row are 0.7 m apart, less than two radii of 0.5 m, so the crowd
        // starts out packed.
        const Vector3 at = i % 2 ? Vector3(1.0f + static_cast<float>(i) * 0.35f, 0, 1.5f)
                                 : Vector3(18.0f, 0, 5.0f + static_cast<float>(i) * 0.35f);
        ids.push_back(crowd.AddAgent(at, params));
        ASSERT_GE(ids.back(), 0);
    }
    int arrivedAtEnd = 0;
    for (int frame = 0; frame < 900; ++frame) {
        // The target runs back and forth along the corridor; the chase aims at it every frame.
        const float t = static_cast<float>(frame) / 300.0f;
        // t runs from 0 to just under 3. In the first 300 frames the target goes from x = 2 to 18,
        // at 3.2 m/s; in the other 600 it goes from z = 2 to almost 18, at half that speed.
        const Vector3 target = t < 1.0f ? Vector3(2 + 16 * t, 0, 2) : Vector3(18, 0, 2 + 8 * (t - 1.0f));
        for (int id : ids) ASSERT_TRUE(crowd.SetDestination(id, target));
        crowd.Update(kDt);
        for (int id : ids) {
            const Vector3 p = crowd.Position(id);
            ASSERT_FALSE(InsideBlock(p)) << "agent " << id << " frame " << frame;
            // Checked for each agent in each frame, because a push through a wall could otherwise
            // be undone again before the end.
            ASSERT_TRUE(mesh->IsOnMesh(p, 0.05f)) << "agent " << id << " frame " << frame;
        }
    }
    for (int id : ids) arrivedAtEnd += crowd.HasArrived(id) ? 1 : 0;
    // The nearest few reach the chase distance; the rest queue up behind them.
    EXPECT_GT(arrivedAtEnd, 0);
}

TEST(NavCrowd, AddingAnAgentPutsItOnTheMesh) {
    auto mesh = LCorridor();
    ASSERT_NE(mesh, nullptr);
    NavCrowd crowd(*mesh);
    const int high = crowd.AddAgent({5, 20, 2}, {});
    ASSERT_GE(high, 0);
    EXPECT_NEAR(crowd.Position(high).y, 0.0f, 0.05f);
    EXPECT_TRUE(crowd.IsActive(high));
    // Too far from the mesh, so no slot is taken: the count below stays at 1.
    EXPECT_EQ(crowd.AddAgent({300, 0, 300}, {}), -1);
    EXPECT_EQ(crowd.Count(), 1);
}

TEST(NavCrowd, AFullCrowdGrowsAndSlotsAreReused) {
    auto mesh = LCorridor();
    ASSERT_NE(mesh, nullptr);
    for (const int capacity : {NavCrowd::kDefaultCapacity, 4}) {
        NavCrowd crowd(*mesh, capacity);
        EXPECT_EQ(crowd.Capacity(), capacity);
        std::vector<int> ids;
        for (int i = 0; i < capacity; ++i) {
            // Fills rows of 16 agents, 1 m apart in x, with 0.2 m between rows; agent 17 goes to
            // (2, 0, 1.2).
            const int id = crowd.AddAgent({1.0f + static_cast<float>(i % 16), 0, 1.0f + static_cast<float>(i / 16) * 0.2f}, {});
            ASSERT_GE(id, 0) << i;
            ids.push_back(id);
        }
        {
            // The inner scope limits the capture to the one call that makes the crowd grow.
            LogCapture log;
            const int extra = crowd.AddAgent({2, 0, 2}, {});
            EXPECT_EQ(extra, capacity);  // the first slot of the grown crowd
            EXPECT_EQ(crowd.Capacity(), 2 * capacity);
            EXPECT_EQ(log.Count(LogLevel::Warning), 0);  // well under the warning size
            ids.push_back(extra);
        }
        crowd.RemoveAgent(ids[1]);
        EXPECT_FALSE(crowd.IsActive(ids[1]));
        // The freed slot is handed out again before any unused one, although the grown crowd has
        // plenty. An id kept after RemoveAgent can therefore come to mean another agent.
        EXPECT_EQ(crowd.AddAgent({2, 0, 2}, {}), ids[1]);
        EXPECT_EQ(crowd.Count(), capacity + 1);
        for (int id : ids) EXPECT_TRUE(crowd.IsActive(id)) << id;
    }
}

TEST(NavCrowd, GrowingKeepsEveryAgentWhereItIsAndOnItsWay) {
    auto mesh = LCorridor();
    ASSERT_NE(mesh, nullptr);
    // Room for two means that the third agent forces growth, to a capacity of 4, which is past the
    // warning size of 3.
    NavCrowd crowd(*mesh, 2);
    crowd.SetWarningSize(3);
    const int a = crowd.AddAgent({2, 0, 1}, {});
    const int b = crowd.AddAgent({2, 0, 3}, {});
    ASSERT_TRUE(crowd.SetDestination(a, {18, 0, 18}));
    ASSERT_TRUE(crowd.SetDestination(b, {18, 0, 2}));
    for (int i = 0; i < 30; ++i) crowd.Update(kDt);
    const Vector3 positionA = crowd.Position(a), velocityA = crowd.Velocity(a);
    const float remainingB = crowd.RemainingDistance(b);
    ASSERT_GT(glm::length(velocityA), 0.5f);

    LogCapture log;
    const int c = crowd.AddAgent({4, 0, 2}, {});
    ASSERT_GE(c, 0);
    EXPECT_TRUE(log.Contains("past the warning size of 3"));
    // Position and velocity are compared exactly: growing must carry them over, not place the
    // agents afresh. The remaining distance is given a little slack.
    EXPECT_EQ(crowd.Position(a), positionA);
    EXPECT_EQ(crowd.Velocity(a), velocityA);
    EXPECT_NEAR(crowd.RemainingDistance(b), remainingB, 1e-4f);
    EXPECT_TRUE(crowd.HasDestination(a));
    EXPECT_GT(WalkUntilArrived(crowd, a, 1200), 0);
    // Agent b has the shorter route, 16 m against about 29 m, so it must be there by the time a
    // arrives.
    EXPECT_TRUE(crowd.HasArrived(b));
    EXPECT_LT(glm::length(crowd.Position(b) - Vector3(18, 0, 2)), 0.1f);
    EXPECT_LT(glm::length(crowd.Position(a) - Vector3(18, 0, 18)), 0.1f);
}

TEST(NavCrowd, UnknownIdsAreRefusedWithAWarning) {
    auto mesh = LCorridor();
    ASSERT_NE(mesh, nullptr);
    NavCrowd crowd(*mesh);
    const int id = crowd.AddAgent({2, 0, 2}, {});
    crowd.RemoveAgent(id);
    LogCapture log;
    // An id whose agent was removed, a negative one, and one far beyond those in use.
    for (const int bad : {id, -1, 500}) {
        EXPECT_FALSE(crowd.SetDestination(bad, {10, 0, 2}));
        EXPECT_FALSE(crowd.Warp(bad, {10, 0, 2}));
        crowd.SetVelocity(bad, {1, 0, 0});
        EXPECT_FALSE(crowd.IsActive(bad));
        EXPECT_EQ(crowd.RemainingDistance(bad), 0.0f);
        EXPECT_EQ(crowd.Position(bad), Vector3(0.0f));
    }
    // Three ids times the three changing calls make nine, so the queries are expected to answer
    // with zero values and no warning.
    EXPECT_EQ(log.Count(LogLevel::Warning), 9);
    EXPECT_TRUE(log.Contains("no agent with id 500"));
    crowd.Update(kDt);
}

TEST(NavCrowd, NonFinitePointsAreRefused) {
    auto mesh = LCorridor();
    ASSERT_NE(mesh, nullptr);
    NavCrowd crowd(*mesh);
    const float nan = std::nanf("");
    EXPECT_EQ(crowd.AddAgent({nan, 0, 2}, {}), -1);
    const int id = crowd.AddAgent({2, 0, 2}, {});
    ASSERT_TRUE(crowd.SetDestination(id, {10, 0, 2}));
    // Created after the refused AddAgent, so that call's log output is not part of the count.
    LogCapture log;
    EXPECT_FALSE(crowd.SetDestination(id, {nan, 0, 2}));
    EXPECT_FALSE(crowd.Warp(id, {2, nan, 2}));
    crowd.SetVelocity(id, {nan, 0, 0});
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    // The old destination and the agent's motion are untouched.
    EXPECT_NEAR(crowd.Destination(id).x, 10.0f, 0.02f);
    EXPECT_GT(WalkUntilArrived(crowd, id, 600), 0);
    // The mesh's own queries must cope with NaN too: no nearest point and no hit.
    EXPECT_FALSE(mesh->FindNearestPoint({nan, 0, 0}).has_value());
    EXPECT_FALSE(mesh->Raycast({2, 0, 2}, {nan, 0, 2}).hit);
}

}  // namespace
}  // namespace engine
