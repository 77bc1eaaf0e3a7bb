/*
 * Checks how a world's colliders become navigation geometry, and how NavigationSystem builds and
 * shares the mesh that agents walk on. Scenes are made of box colliders on a 20 x 20 m floor, some
 * with a wall that leaves a gap at one end. SceneNavGeometry::Collect is tested directly, while
 * the other tests go through an agent or Prepare. The floor has to be on the layer named "Ground"
 * to count as walkable, and that name is set up by the fixture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/math/Vec3.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/navigation/SceneNavGeometry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

struct SceneNavGeometryTest : ::testing::Test {
    // Layer names are shared by the whole process, so TearDown puts the defaults back and later
    // tests don't inherit "Ground" on layer 8.
    void SetUp() override { Layers::SetName(8, "Ground"); }
    void TearDown() override { Layers::ResetToDefaults(); }
    World world;
    // `size` is the full edge length, unlike the half extents of NavMeshGeometry::AddBox.
    GameObject* Box(const char* name, Vector3 at, Vector3 size, int layer) {
        GameObject* o = world.CreateGameObject(name);
        o->SetLayer(layer);
        o->transform().SetPosition(at);
        o->AddComponent<BoxCollider>()->SetSize(size);
        return o;
    }
};

}  // namespace

TEST_F(SceneNavGeometryTest, GroundBoxesAreWalkableAndOtherStaticCollidersAreObstacles) {
    Box("floor", Vector3(0, -0.5f, 0), Vector3(20, 1, 20), 8);
    Box("wall", Vector3(0, 1, -3), Vector3(1, 2, 14), 0);
    GameObject* trigger = Box("zone", Vector3(5, 1, 5), Vector3(2, 2, 2), 0);
    trigger->GetComponent<BoxCollider>()->SetIsTrigger(true);
    GameObject* crate = Box("crate", Vector3(-5, 1, 5), Vector3(1, 1, 1), 0);
    crate->AddComponent<Rigidbody>();
    NavMeshGeometry g = SceneNavGeometry::Collect(world);
    // Four boxes go in and two shapes come out. The zone is dropped as a trigger, and the crate
    // because its Rigidbody can move it away from any place baked into a mesh.
    EXPECT_EQ(g.Shapes().size(), 2u) << "triggers and bodies are not part of the mesh";
    EXPECT_GT(g.WalkableTriangleCount(), 0u);
}

TEST_F(SceneNavGeometryTest, AnAgentInALoadedSceneWalksRoundAWall) {
    Box("floor", Vector3(0, -0.5f, 0), Vector3(20, 1, 20), 8);
    // The wall covers x -0.5..0.5 and z -10..4. It closes the floor on one side and leaves a gap
    // between z = 4 and z = 10.
    Box("wall", Vector3(0, 1, -3), Vector3(1, 2, 14), 0);
    GameObject* o = world.CreateGameObject("walker");
    o->transform().SetPosition(Vector3(-5, 0, -5));
    auto* agent = o->AddComponent<NavMeshAgent>();
    ASSERT_TRUE(agent->isOnNavMesh()) << "the mesh is built from the scene when an agent first needs it";
    ASSERT_TRUE(agent->SetDestination(Vector3(5, 0, -5)));
    // The straight line is 10 m, but the way round the wall's end at z = 4 is at least 21 m. The
    // agent therefore has to average about 1.8 m/s to arrive within these 12 seconds.
    world.RunFor(12.0);
    EXPECT_LT(Vec3::HorizontalDistance(o->transform().position(), Vector3(5, 0, -5)), 0.5f);
}

TEST_F(SceneNavGeometryTest, PreparingBuildsTheMeshAndSeatsTheAgentsBeforeAnyFrame) {
    Box("floor", Vector3(0, -0.5f, 0), Vector3(20, 1, 20), 8);
    GameObject* o = world.CreateGameObject("walker");
    auto* agent = o->AddComponent<NavMeshAgent>();
    // A negative id means the agent has no place in the crowd. Prepare has to assign one without
    // any frame being stepped.
    EXPECT_LT(agent->crowdId(), 0) << "nothing built yet";
    world.GetSystem<NavigationSystem>().Prepare();
    EXPECT_GE(agent->crowdId(), 0);
}

// The same colliders and settings in another world find the mesh already built; a moved wall or
// another agent size builds a new one.
TEST_F(SceneNavGeometryTest, TheSameSceneContentReusesItsMesh) {
    std::vector<std::unique_ptr<World>> worlds;  // all alive, so no two meshes can share an address
    auto meshOf = [&](float wallX, float agentRadius) {
        // The reference is to the World itself, not to its slot in the vector, so it stays valid
        // when the vector grows.
        World& w = *worlds.emplace_back(std::make_unique<World>());
        GameObject* floor = w.CreateGameObject("floor");
        floor->SetLayer(8);
        floor->transform().SetPosition(Vector3(0, -0.5f, 0));
        floor->AddComponent<BoxCollider>()->SetSize(Vector3(20, 1, 20));
        GameObject* wall = w.CreateGameObject("wall");
        wall->transform().SetPosition(Vector3(wallX, 1, -3));
        wall->AddComponent<BoxCollider>()->SetSize(Vector3(1, 2, 14));
        w.CreateGameObject("walker")->AddComponent<NavMeshAgent>();
        auto& nav = w.GetSystem<NavigationSystem>();
        // The radius is set before Prepare because that call uses the settings to build or find
        // the mesh.
        nav.settings().agentRadius = agentRadius;
        nav.Prepare();
        return nav.mesh();
    };
    NavMesh* first = meshOf(0.0f, 0.5f);
    ASSERT_NE(first, nullptr);
    // Comparing addresses shows whether the mesh was shared. The first comparison repeats the
    // content exactly, and the next two change one input each, the wall's position and then the
    // radius.
    EXPECT_EQ(meshOf(0.0f, 0.5f), first);
    EXPECT_NE(meshOf(2.0f, 0.5f), first);
    EXPECT_NE(meshOf(0.0f, 0.4f), first);
}
