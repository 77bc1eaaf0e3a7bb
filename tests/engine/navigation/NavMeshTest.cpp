/*
 * Checks navigation mesh building and its queries against small scenes whose answers can be worked
 * out by hand. A test fills a NavMeshGeometry with boxes or triangles, turns it into a mesh
 * through BuildOrFail or NavMesh::Build, and then asks for nearest points, paths, raycasts or
 * membership. Expected positions come from the box faces moved by the agent radius, with
 * tolerances wide enough for the cell grid. No mesh outlives its test, so tests can run in any
 * order. Because NavMesh::Build reports failure by a null pointer and a message, the pointer has
 * to be checked before it is queried.
 */
#include "engine/navigation/NavMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace engine {
namespace {

// Quaternion components are given with w first, so this is the identity rotation.
const Quaternion kNoTurn(1.0f, 0.0f, 0.0f, 0.0f);

// A 20 x 20 m floor with its top at `top`.
NavMeshGeometry Floor(float top = 0.0f) {
    // AddBox takes a centre and half extents: centre 10 and half extent 10 give x and z from 0 to
    // 20, and a centre 0.5 m below `top` with half extent 0.5 puts the upper face exactly at
    // `top`.
    NavMeshGeometry g;
    g.AddBox({10.0f, top - 0.5f, 10.0f}, {10.0f, 0.5f, 10.0f}, kNoTurn, true);
    return g;
}

// The floor with a 3 m tall block over x < 16, z > 4: what is left is an L-shaped corridor, 4 m wide,
// along z = 0..4 and then up x = 16..20.
NavMeshGeometry LCorridor() {
    NavMeshGeometry g = Floor();
    // Centre (8, 1.5, 12) with half extents (8, 1.5, 8) covers x 0..16, y 0..3 and z 4..20. It is
    // added as not walkable, so it takes ground away and its own top offers none.
    g.AddBox({8.0f, 1.5f, 12.0f}, {8.0f, 1.5f, 8.0f}, kNoTurn, false);
    return g;
}

// Two comparisons are enough because the block's other two sides lie on the floor's edge. A
// positive margin shrinks the block, which lets a point lie slightly inside the face without
// counting as inside. Height is ignored.
bool InsideBlock(const Vector3& p, float margin) { return p.x < 16.0f - margin && p.z > 4.0f + margin; }

// A failed build is recorded with the builder's own message but doesn't end the test, since
// gtest's ASSERT macros can't be used in a function that returns a value. Callers therefore assert
// on the pointer themselves before using it.
std::unique_ptr<NavMesh> BuildOrFail(const NavMeshGeometry& g, const NavMeshSettings& s = {}) {
    std::string error;
    auto mesh = NavMesh::Build(g, s, &error);
    EXPECT_NE(mesh, nullptr) << error;
    return mesh;
}

TEST(NavMesh, NearestPointFromHighAboveLandsOnTheGround) {
    // Heights such as 0.37 and -12.5 check that the answer follows the real surface and isn't
    // rounded to a voxel layer or tied to y = 0.
    for (float top : {0.0f, 3.0f, 0.37f, -12.5f}) {
        auto mesh = BuildOrFail(Floor(top));
        ASSERT_NE(mesh, nullptr);
        for (const Vector3 xz : {Vector3(10, 0, 10), Vector3(3.3f, 0, 7.9f), Vector3(16.1f, 0, 2.2f)}) {
            const auto p = mesh->FindNearestPoint({xz.x, top + 10.0f, xz.z});
            ASSERT_TRUE(p.has_value()) << "top " << top;
            EXPECT_NEAR(p->y, top, 0.05f) << "top " << top << " at " << xz.x << ", " << xz.z;
            EXPECT_NEAR(p->x, xz.x, 1e-3f);
            EXPECT_NEAR(p->z, xz.z, 1e-3f);
        }
    }
}

TEST(NavMesh, NearestPointFindsNothingOutsideTheSearchBox) {
    auto mesh = BuildOrFail(Floor());
    ASSERT_NE(mesh, nullptr);
    // The nearest mesh is about 20 m away in x here and 60 m below in the next query, both beyond
    // the default search box. An empty result is the normal answer, not an error.
    EXPECT_FALSE(mesh->FindNearestPoint({40.0f, 0.0f, 10.0f}).has_value());
    EXPECT_FALSE(mesh->FindNearestPoint({10.0f, 60.0f, 10.0f}).has_value());
    // Half extents of 30 m reach from x = 40 down to x = 10, so the floor's edge now falls inside
    // the box.
    const auto wide = mesh->FindNearestPoint({40.0f, 0.0f, 10.0f}, {30.0f, 5.0f, 30.0f});
    ASSERT_TRUE(wide.has_value());
    // The floor's edge less the agent radius, eroded in whole cells.
    EXPECT_NEAR(wide->x, 20.0f - 0.6f, 0.25f);
}

TEST(NavMesh, PathGoesAroundTheCorner) {
    auto mesh = BuildOrFail(LCorridor());
    ASSERT_NE(mesh, nullptr);
    const Vector3 start(2, 0, 2), end(18, 0, 18);
    const NavPath path = mesh->FindPath(start, end);
    // Three corners are the least a bent path can have: start, one turn and end.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_FALSE(path.partial);
    EXPECT_NEAR(glm::length(path.corners.front() - start), 0.0f, 0.05f);
    EXPECT_NEAR(glm::length(path.corners.back() - end), 0.0f, 0.05f);
    float length = 0.0f;
    for (size_t i = 0; i < path.corners.size(); ++i) {
        // The 0.1 m margin allows for corners that sit marginally over the face. Summing the
        // segments in the same loop gives a length to compare with the one the path reports.
        EXPECT_FALSE(InsideBlock(path.corners[i], 0.1f)) << "corner " << i;
        if (i > 0) length += glm::length(path.corners[i] - path.corners[i - 1]);
    }
    EXPECT_NEAR(path.length, length, 1e-3f);
    // The straight line from (2, 2) to (18, 18) is 22.6 m, so a path that cut through the block
    // would stay below this bound of 25.6 m.
    EXPECT_GT(path.length, glm::length(end - start) + 3.0f);
    // Through the inner corner (16, 4), kept 0.6 m away (the radius in whole cells): about 29.2 m.
    EXPECT_NEAR(path.length, 29.2f, 0.4f);
}

TEST(NavMesh, EndInsideAnObstacleMovesToTheNearestReachablePoint) {
    auto mesh = BuildOrFail(LCorridor());
    ASSERT_NE(mesh, nullptr);
    // The target is 1 m behind the block's face at z = 4 and 1 m above the floor, so it has to be
    // moved before a path can end there.
    const NavPath path = mesh->FindPath({2, 0, 2}, {8, 1, 5});
    ASSERT_FALSE(path.corners.empty());
    const Vector3 end = path.corners.back();
    EXPECT_FALSE(InsideBlock(end, 0.0f));
    EXPECT_TRUE(mesh->IsOnMesh(end));
    // Straight below the point, at the corridor's eroded edge.
    EXPECT_NEAR(end.x, 8.0f, 0.1f);
    EXPECT_NEAR(end.z, 4.0f - 0.6f, 0.25f);
    EXPECT_NEAR(end.y, 0.0f, 0.05f);
}

TEST(NavMesh, UnreachableIslandGivesAPartialPath) {
    NavMeshGeometry g = Floor();
    // A walkable platform 3 m up: too high to climb, so its top is an island.
    g.AddBox({15.0f, 1.5f, 15.0f}, {2.0f, 1.5f, 2.0f}, kNoTurn, true);
    auto mesh = BuildOrFail(g);
    ASSERT_NE(mesh, nullptr);
    // The search starts above the platform, so the mesh on top is found first. This proves the
    // island exists, and that the partial path below isn't caused by a missing target.
    const auto onTop = mesh->FindNearestPoint({15, 10, 15});
    ASSERT_TRUE(onTop.has_value());
    EXPECT_NEAR(onTop->y, 3.0f, 0.05f);

    const NavPath path = mesh->FindPath({2, 0, 2}, {15, 3, 15});
    ASSERT_FALSE(path.corners.empty());
    EXPECT_TRUE(path.partial);
    const Vector3 end = path.corners.back();
    EXPECT_NEAR(end.y, 0.0f, 0.05f);
    // On the ground next to the platform, whose foot is 2 m from its centre plus the agent radius.
    const float fromCentre = std::max(std::abs(end.x - 15.0f), std::abs(end.z - 15.0f));
    EXPECT_NEAR(fromCentre, 2.6f, 0.35f);

    // A target on the same ground gives a complete path on the same mesh, so the partial flag
    // above comes from the island.
    const NavPath reachable = mesh->FindPath({2, 0, 2}, {18, 0, 4});
    EXPECT_FALSE(reachable.partial);
}

TEST(NavMesh, ObstaclesAreCutOutWithTheirWholeVolume) {
    auto mesh = BuildOrFail(LCorridor());
    ASSERT_NE(mesh, nullptr);
    EXPECT_TRUE(mesh->IsOnMesh({2, 0, 2}));
    EXPECT_TRUE(mesh->IsOnMesh({18, 0, 18}));
    // Neither the ground under the block nor its top carry mesh.
    EXPECT_FALSE(mesh->IsOnMesh({8, 0, 12}));
    EXPECT_FALSE(mesh->IsOnMesh({8, 3, 12}));
    // Half extents of 1 m keep the search within x 7..9 and z 11..13, well inside the block, while
    // 50 m of height covers both its foot and its top. Nothing found means neither level has mesh.
    EXPECT_FALSE(mesh->FindNearestPoint({8, 10, 12}, {1, 50, 1}).has_value());
    // Nor the agent radius around it.
    EXPECT_FALSE(mesh->IsOnMesh({8, 0, 3.7f}));
    EXPECT_TRUE(mesh->IsOnMesh({8, 0, 3.2f}));
}

TEST(NavMesh, ObstacleLowerThanTheClimbIsWalkedOver) {
    struct Case {
        float height;
        bool walkable;
    };
    for (const Case c : {Case{0.2f, true}, Case{1.0f, false}}) {
        NavMeshGeometry g = Floor();
        // Using half the height for both centre and half extent stands the box on the floor. It is
        // added as not walkable in both cases, so the low one becomes ground purely because the
        // agent can step onto it.
        g.AddBox({10, c.height * 0.5f, 10}, {2, c.height * 0.5f, 2}, kNoTurn, false);
        auto mesh = BuildOrFail(g);
        ASSERT_NE(mesh, nullptr);
        // The box spans 8..12 in x and z. A search of 0.5 m around its centre can't reach the
        // floor beside it, so any point found must be on top.
        const auto top = mesh->FindNearestPoint({10, 5, 10}, {0.5f, 50, 0.5f});
        EXPECT_EQ(top.has_value(), c.walkable) << "height " << c.height;
        if (top) {
            EXPECT_NEAR(top->y, c.height, 0.05f);
        }
        // The route along z = 10 leads straight over the middle of the box. Both cases can reach
        // the end, so the number of corners is what tells stepping over from going round.
        const NavPath across = mesh->FindPath({5, 0, 10}, {15, 0, 10});
        EXPECT_FALSE(across.partial);
        // Over the step the path is straight; around the block it bends.
        EXPECT_EQ(across.corners.size() == 2, c.walkable) << "height " << c.height;
    }
}

TEST(NavMesh, RotatedObstacleBlocksItsTurnedFootprint) {
    NavMeshGeometry g = Floor();
    // 4 m along x and 1 m along z before the quarter turn about y.
    g.AddBox({10, 1, 10}, {2, 1, 0.5f}, glm::angleAxis(glm::radians(90.0f), Vector3(0, 1, 0)), false);
    auto mesh = BuildOrFail(g);
    ASSERT_NE(mesh, nullptr);
    // After the turn the box covers x 9.5..10.5 and z 8..12. The first probe is inside it and the
    // second is 1.3 m from its side, beyond the agent radius. If the rotation were ignored, both
    // answers would be reversed.
    EXPECT_FALSE(mesh->IsOnMesh({10, 0, 11.8f}));
    EXPECT_TRUE(mesh->IsOnMesh({11.8f, 0, 10}));
}

TEST(NavMesh, OnlyTrianglesFacingUpAreGround) {
    // The quad is flat, so facing is decided by winding alone. Swapping the last two indices of a
    // triangle, as in 0, 1, 2 to 0, 2, 1, turns its normal over.
    const std::vector<Vector3> quad = {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 0}};
    struct Case {
        std::vector<int> indices;
        bool ground;
    };
    // Clockwise seen from above faces up in the engine's left-handed world.
    for (const Case& c : {Case{{0, 1, 2, 0, 2, 3}, true}, Case{{0, 2, 1, 0, 3, 2}, false}}) {
        NavMeshGeometry g;
        std::string error;
        ASSERT_TRUE(g.AddTriangles(quad, c.indices, true, &error)) << error;
        auto mesh = BuildOrFail(g);
        ASSERT_NE(mesh, nullptr);
        // Both windings are added as walkable and both builds succeed. The downward one gives a
        // mesh without polygons instead of a null pointer.
        EXPECT_EQ(mesh->FindNearestPoint({5, 1, 5}).has_value(), c.ground);
        EXPECT_EQ(mesh->PolygonCount() > 0, c.ground);
    }
}

TEST(NavMesh, SlopeSteeperThanTheLimitIsNotGround) {
    for (const float degrees : {30.0f, 60.0f}) {
        // Height gained over a 10 m run: 5.77 m at 30 degrees and 17.32 m at 60 degrees.
        const float rise = 10.0f * std::tan(glm::radians(degrees));
        const std::vector<Vector3> ramp = {{0, 0, 0}, {0, rise, 10}, {10, rise, 10}, {10, 0, 0}};
        NavMeshGeometry g;
        ASSERT_TRUE(g.AddTriangles(ramp, std::vector<int>{0, 1, 2, 0, 2, 3}, true));
        auto mesh = BuildOrFail(g);
        ASSERT_NE(mesh, nullptr);
        // The middle of the ramp is at half the rise, and the probe starts 1 m above it. The
        // default slope limit has to lie between the two angles tested for the comparison with 45
        // to hold.
        const auto p = mesh->FindNearestPoint({5, rise * 0.5f + 1.0f, 5});
        EXPECT_EQ(p.has_value(), degrees < 45.0f) << degrees << " degrees";
        if (p) {
            EXPECT_NEAR(p->y, rise * 0.5f, 0.03f);
        }
    }
}

TEST(NavMesh, SurfaceFollowsARampAndItsLanding) {
    const float rise = 10.0f * std::tan(glm::radians(15.0f));
    const std::vector<Vector3> ramp = {{0, 0, 0}, {0, rise, 10}, {10, rise, 10}, {10, 0, 0}};
    NavMeshGeometry g;
    ASSERT_TRUE(g.AddTriangles(ramp, std::vector<int>{0, 1, 2, 0, 2, 3}, true));
    // The landing's upper face is at `rise` and begins at z = 10, exactly where the ramp ends, so
    // the surface is continuous but has a crease.
    g.AddBox({5, rise - 0.5f, 15}, {5, 0.5f, 5}, kNoTurn, true);
    auto mesh = BuildOrFail(g);
    ASSERT_NE(mesh, nullptr);
    int samples = 0;
    // Samples stay 0.75 m from the outer edges, outside the strip eroded for the agent radius, so
    // a missing point is a real hole in the mesh.
    for (float x = 0.75f; x < 9.3f; x += 0.5f) {
        for (float z = 0.75f; z < 19.3f; z += 0.25f) {
            const auto p = mesh->FindNearestPoint({x, 20, z}, {0.5f, 50, 0.5f});
            ASSERT_TRUE(p.has_value()) << x << ", " << z;
            // The expected height uses the z that was returned, not the one asked for, because the
            // nearest point may shift sideways and on a slope that changes its height.
            const float ground = p->z < 10.0f ? rise * p->z / 10.0f : rise;
            EXPECT_NEAR(p->y, ground, 0.05f) << p->x << ", " << p->z;
            ++samples;
        }
    }
    // Guards against loops that pass without testing anything. The grid is 18 by 75, which makes
    // 1350 samples.
    EXPECT_GT(samples, 500);
}

TEST(NavMesh, RaycastStopsAtTheMeshBorder) {
    auto mesh = BuildOrFail(LCorridor());
    ASSERT_NE(mesh, nullptr);
    // The ray starts at z = 2 and aims through the block. It should stop at the eroded edge near z
    // = 3.4 after 1.4 m, with a normal pointing back towards the start.
    const NavRaycastHit blocked = mesh->Raycast({8, 0, 2}, {8, 0, 12});
    EXPECT_TRUE(blocked.hit);
    EXPECT_NEAR(blocked.position.z, 3.4f, 0.25f);
    EXPECT_NEAR(blocked.distance, 1.4f, 0.25f);
    EXPECT_NEAR(blocked.normal.z, -1.0f, 0.05f);

    // A ray that reaches its end reports no hit and gives the end point as its position.
    const NavRaycastHit clear = mesh->Raycast({2, 0, 2}, {14, 0, 2});
    EXPECT_FALSE(clear.hit);
    EXPECT_NEAR(glm::length(clear.position - Vector3(14, 0, 2)), 0.0f, 0.05f);
}

TEST(NavMesh, LevelSizedSceneBuildsInTiles) {
    NavMeshGeometry g;
    g.AddBox({125, -0.5f, 30}, {125, 0.5f, 30}, kNoTurn, true);
    // The fixed seed repeats the layout from run to run with one toolchain. Across standard
    // libraries it may differ, since the distributions' algorithms and the order of evaluating
    // function arguments aren't fixed by the language. The checks below therefore don't rely on
    // where single blocks stand.
    std::mt19937 rng(7);
    // A block's corner reaches at most 3.54 m from its centre (2.5 times the root of 2). With
    // centres from x = 10 to 240, both ends of the level stay free for the path's start and end.
    std::uniform_real_distribution<float> x(10, 240), z(5, 55), size(0.5f, 2.5f), turn(0, 180);
    for (int i = 0; i < 40; ++i) {
        g.AddBox({x(rng), 1.5f, z(rng)}, {size(rng), 1.5f, size(rng)},
                 glm::angleAxis(glm::radians(turn(rng)), Vector3(0, 1, 0)), false);
    }
    auto mesh = BuildOrFail(g);
    ASSERT_NE(mesh, nullptr);
    EXPECT_GT(mesh->TileCount(), 1);
    // Along the free edge of the level, from one end to the other.
    const NavPath path = mesh->FindPath({1.5f, 0, 1.5f}, {248.5f, 0, 58.5f});
    ASSERT_FALSE(path.corners.empty());
    EXPECT_FALSE(path.partial);
    // No path can be shorter than the straight line of about 253.5 m. The 0.01 allows for rounding
    // in the sum.
    EXPECT_GE(path.length, glm::length(Vector3(247, 0, 57)) - 0.01f);
    EXPECT_NEAR(glm::length(path.corners.back() - Vector3(248.5f, 0, 58.5f)), 0.0f, 0.05f);
}

TEST(NavMesh, BadSettingsAreRefusedNamingTheField) {
    struct Case {
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*apply)(NavMeshSettings&);
        const char* field;
    };
    // Each entry spoils one field of otherwise default settings. NaN deserves its own entry
    // because every ordered comparison with it is false, so a check written as "less than zero"
    // would let it through. The last entry changes cellHeight but expects agentHeight in the
    // message: the field named is the one whose limit is broken, not necessarily the one edited.
    const Case cases[] = {
        {[](NavMeshSettings& s) { s.cellSize = 0.0f; }, "cellSize"},
        {[](NavMeshSettings& s) { s.cellHeight = -0.1f; }, "cellHeight"},
        {[](NavMeshSettings& s) { s.agentHeight = std::nanf(""); }, "agentHeight"},
        {[](NavMeshSettings& s) { s.agentRadius = -1.0f; }, "agentRadius"},
        {[](NavMeshSettings& s) { s.agentMaxSlope = 90.0f; }, "agentMaxSlope"},
        {[](NavMeshSettings& s) { s.tileSize = 4; }, "tileSize"},
        {[](NavMeshSettings& s) { s.detailSampleMaxError = -1.0f; }, "detailSampleMaxError"},
        {[](NavMeshSettings& s) { s.cellHeight = 0.001f; }, "agentHeight"},
    };
    for (const Case& c : cases) {
        NavMeshSettings settings;
        c.apply(settings);
        std::string error;
        EXPECT_EQ(NavMesh::Build(Floor(), settings, &error), nullptr) << c.field;
        EXPECT_NE(error.find(c.field), std::string::npos) << error;
    }
}

TEST(NavMesh, GroundTallerThanTheVoxelColumnIsAnError) {
    NavMeshGeometry g = Floor();
    // This small walkable box stretches the ground's vertical range from 0 to about 300 m. The
    // message must name cellHeight, the setting that decides how many voxels such a range takes.
    g.AddBox({10, 300, 10}, {1, 0.5f, 1}, kNoTurn, true);
    std::string error;
    EXPECT_EQ(NavMesh::Build(g, {}, &error), nullptr);
    EXPECT_NE(error.find("cellHeight"), std::string::npos) << error;
    // Obstacles far below the ground do not count: they are clipped.
    NavMeshGeometry withPit = Floor();
    // The obstacle lies 500 m down, a longer range than the one refused above, yet the build must
    // succeed.
    withPit.AddBox({10, -500, 10}, {50, 1, 50}, kNoTurn, false);
    EXPECT_NE(NavMesh::Build(withPit, {}, &error), nullptr) << error;
}

TEST(NavMesh, GeometryWithNothingWalkableGivesAnEmptyMesh) {
    NavMeshGeometry obstacleOnly;
    obstacleOnly.AddBox({0, 1, 0}, {1, 1, 1}, kNoTurn, false);
    NavMeshGeometry empty;
    // Obstacles alone and no shapes at all are both valid input. The build returns a mesh with
    // zero polygons, and the queries on it answer with nothing instead of failing.
    for (const NavMeshGeometry* geometry : {&obstacleOnly, &empty}) {
        auto mesh = BuildOrFail(*geometry);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->PolygonCount(), 0);
        EXPECT_FALSE(mesh->FindNearestPoint({0, 0, 0}).has_value());
        EXPECT_TRUE(mesh->FindPath({0, 0, 0}, {1, 0, 1}).corners.empty());
        EXPECT_FALSE(mesh->IsOnMesh({0, 0, 0}));
    }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(NavMesh, APointFarOffTheMeshIsSearchedWithinTheMeshBoundsOnly) {
    auto mesh = BuildOrFail(Floor());
    ASSERT_NE(mesh, nullptr);
    // The size of the mesh bounds is the yardstick for how far a search may spread.
    const Vector3 size = mesh->BoundsMax() - mesh->BoundsMin();
    struct Case {
        Vector3 point;
        Vector3 expected;  // roughly: the floor's edge less the agent radius
    };
    // An object fallen 40 km through the world once made each search scan tens of thousands of
    // tiles per axis.
    const Case cases[] = {
        {{17.0f, -40505.0f, 5.4f}, {17.0f, 0.0f, 5.4f}},
        {{40000.0f, 0.0f, 10.0f}, {19.4f, 0.0f, 10.0f}},
        {{-3e7f, 2e6f, -3e7f}, {0.6f, 0.0f, 0.6f}},
    };
    // The last case is more than 30,000 km out, where neighbouring floats are 2 m apart, yet the
    // result must still be right to 0.3 m at the floor's corner.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.point.x);
        Vector3 nearest;
        // Polygon reference 0 stands for "none found", so any other value is a hit.
        ASSERT_NE(mesh->FindNearestPolyAnywhere(c.point, &nearest), 0u);
        EXPECT_NEAR(nearest.x, c.expected.x, 0.3f);
        EXPECT_NEAR(nearest.y, c.expected.y, 0.05f);
        EXPECT_NEAR(nearest.z, c.expected.z, 0.3f);
        // The right answer alone wouldn't show how much was scanned to find it. These limits tie
        // the search to the size of the mesh, with a small allowance, however far away the point
        // is.
        const Vector3 widest = mesh->WidestSearch();
        EXPECT_LE(widest.x, std::max(size.x, size.z) + 1.0f);
        EXPECT_LE(widest.z, std::max(size.x, size.z) + 1.0f);
        EXPECT_LE(widest.y, std::max(NavMesh::kDefaultExtents.y, size.y + 2.0f));
    }
}

}  // namespace
}  // namespace engine
