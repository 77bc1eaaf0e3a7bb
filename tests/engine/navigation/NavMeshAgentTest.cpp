/*
 * Runs NavMeshAgent inside a World, so that the component, the navigation system, the transform
 * and simulated time work together. The fixture builds the mesh in SetUp before a test adds its
 * agents; the test then sets a destination, advances time with RunFor and reads the transform.
 * Distances are mostly compared horizontally, with slack for where an agent comes to rest.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/math/Vec3.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationSystem.h"

using namespace engine;

namespace {

// A 20 x 20 floor with a wall along x = 0 from z = -10 to z = 4: going from (-5, 0, -5) to
// (5, 0, -5) means walking round the wall's end.
struct NavMeshAgentTest : ::testing::Test {
    World world;
    // Initialised from world, so world has to stay declared above it.
    NavigationSystem& nav = world.GetSystem<NavigationSystem>();
    void SetUp() override {
        NavMeshGeometry g;
        g.AddBox(Vector3(0, -0.5f, 0), Vector3(10, 0.5f, 10), Quaternion(1, 0, 0, 0), true);
        // Centre z -3 with half extent 7 gives -10 to 4, which leaves the stretch from z = 4 to 10
        // open as the only way round.
        g.AddBox(Vector3(0, 1, -3), Vector3(0.5f, 1, 7), Quaternion(1, 0, 0, 0), false);
        g.AddBox(Vector3(6, 1, 6), Vector3(1, 1, 1), Quaternion(1, 0, 0, 0), false);
        ASSERT_TRUE(nav.Build(g));
    }
    NavMeshAgent* MakeAgent(const Vector3& at) {
        GameObject* o = world.CreateGameObject("agent");
        // The position is set before the component is added, so the agent finds its starting point
        // already in place.
        o->transform().SetPosition(at);
        return o->AddComponent<NavMeshAgent>();
    }
};

}  // namespace

TEST_F(NavMeshAgentTest, WalksRoundTheWallAndStopsWithinItsStoppingDistance) {
    NavMeshAgent* agent = MakeAgent(Vector3(-5, 0, -5));
    agent->stoppingDistance = 1.0f;
    ASSERT_TRUE(agent->isOnNavMesh());
    ASSERT_TRUE(agent->SetDestination(Vector3(5, 0, -5)));
    float first = agent->remainingDistance();
    EXPECT_GT(first, 10.5f) << "the path goes round the wall, longer than the 10 m straight line";
    world.RunFor(1.0);
    EXPECT_LT(agent->remainingDistance(), first);
    world.RunFor(12.0);
    EXPECT_LE(agent->remainingDistance(), 1.0f + 1e-3f);
    EXPECT_LT(Vec3::HorizontalDistance(agent->transform().position(), Vector3(5, 0, -5)), 1.3f);
    EXPECT_GT(agent->transform().position().x, 0.5f) << "it ended on the far side of the wall";
    EXPECT_LT(glm::length(agent->velocity()), 0.05f);
}

TEST_F(NavMeshAgentTest, DestinationInsideAnObstacleEndsAtTheNearestReachablePoint) {
    NavMeshAgent* agent = MakeAgent(Vector3(6, 0, 0));
    agent->SetDestination(Vector3(6, 0, 6));
    world.RunFor(8.0);
    Vector3 p = agent->transform().position();
    EXPECT_LT(Vec3::HorizontalDistance(p, Vector3(6, 0, 6)), 2.2f);
    // The box reaches 1 m from its centre along x and z, so a point is outside when the larger
    // offset exceeds 1. Stopping at (6, 4.4), for example, gives 1.6.
    EXPECT_GT(std::max(std::abs(p.x - 6), std::abs(p.z - 6)), 1.0f) << "never inside the box";
}

TEST_F(NavMeshAgentTest, WarpMovesAtOnceAndADisabledAgentLeavesItsTransformAlone) {
    NavMeshAgent* agent = MakeAgent(Vector3(-5, 0, -5));
    ASSERT_TRUE(agent->Warp(Vector3(-5, 7, 5)));
    EXPECT_NEAR(agent->transform().position().y, 0.0f, 0.05f) << "a warp lands on the mesh";
    EXPECT_NEAR(agent->transform().position().z, 5.0f, 0.05f);
    agent->SetDestination(Vector3(8, 0, 8));
    world.RunFor(0.5);
    // The agent is disabled while still on its way, so a component that went on writing would pull
    // the transform back up to the mesh.
    agent->SetEnabled(false);
    agent->transform().SetPosition(Vector3(0, -3, 0));  // sinking after death
    world.RunFor(0.5);
    EXPECT_FLOAT_EQ(agent->transform().position().y, -3.0f);
}

TEST_F(NavMeshAgentTest, APausedGameFreezesAgents) {
    NavMeshAgent* agent = MakeAgent(Vector3(-5, 0, 5));
    agent->SetDestination(Vector3(5, 0, 5));
    world.RunFor(0.5);
    Vector3 before = agent->transform().position();
    // RunFor is still called, so only the zero time scale can hold the agent in place.
    world.time().timeScale = 0;
    world.RunFor(1.0);
    EXPECT_TRUE(Vec3::Equal(before, agent->transform().position()));
}

TEST_F(NavMeshAgentTest, FieldChangesReachTheCrowd) {
    NavMeshAgent* slow = MakeAgent(Vector3(-8, 0, 8));
    NavMeshAgent* fast = MakeAgent(Vector3(-8, 0, 6));
    // Plain fields are assigned after the component was added, with no call to announce it. In 1.5
    // s the two could cover at most 10.5 m and 1.5 m; a factor of 2 leaves room for speeding up.
    fast->speed = 7.0f;
    slow->speed = 1.0f;
    slow->SetDestination(Vector3(8, 0, 8));
    fast->SetDestination(Vector3(8, 0, 6));
    world.RunFor(1.5);
    EXPECT_GT(fast->transform().position().x - (-8), 2 * (slow->transform().position().x - (-8)));
}
