/*
 * Checks how boxes and triangle lists are gathered into one shared vertex and index list before a
 * mesh is built from them. Each accepted piece appends its triangles and a shape entry that notes
 * where they start and whether the piece is solid. The tests read these lists back to verify
 * winding, bounds and flags, and make sure that refused input leaves them empty and names its
 * reason.
 */
#include "engine/navigation/NavMeshGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

// There are three indices per triangle and three floats per vertex: corner 1 of triangle 2 is
// index 7, and if that holds vertex 4, its x is float 12.
Vector3 Corner(const NavMeshGeometry& g, int triangle, int k) {
    const int v = g.Indices()[static_cast<size_t>(triangle * 3 + k)];
    const float* p = &g.Vertices()[static_cast<size_t>(v) * 3];
    return Vector3(p[0], p[1], p[2]);
}

TEST(NavMeshGeometry, BoxFacesLookOutwards) {
    const Quaternion turns[] = {
        Quaternion(1, 0, 0, 0),
        glm::angleAxis(glm::radians(35.0f), glm::normalize(Vector3(1, 2, 3))),
        glm::angleAxis(glm::radians(180.0f), Vector3(1, 0, 0)),
    };
    for (const Quaternion& q : turns) {
        NavMeshGeometry g;
        const Vector3 center(3, 1, -2);
        ASSERT_TRUE(g.AddBox(center, {2, 0.5f, 1}, q, true));
        ASSERT_EQ(g.TriangleCount(), 12);
        for (int t = 0; t < 12; ++t) {
            const Vector3 a = Corner(g, t, 0), b = Corner(g, t, 1), c = Corner(g, t, 2);
            // The corner order decides which way this normal points. A box is convex, so its
            // centre lies behind each face and the product with centre-to-face must be positive.
            // Only the sign counts, so nothing is normalised.
            const Vector3 normal = glm::cross(b - a, c - a);
            EXPECT_GT(glm::dot(normal, (a + b + c) / 3.0f - center), 0.0f) << "triangle " << t;
        }
    }
}

TEST(NavMeshGeometry, BoundsFollowTheTurnedBox) {
    NavMeshGeometry g;
    // A quarter turn about y swaps the x and z half extents, so 2 and 1 become 1 and 2.
    g.AddBox({0, 0, 0}, {2, 1, 1}, glm::angleAxis(glm::radians(90.0f), Vector3(0, 1, 0)), false);
    EXPECT_NEAR(g.BoundsMax().x, 1.0f, 1e-5f);
    EXPECT_NEAR(g.BoundsMax().z, 2.0f, 1e-5f);
    EXPECT_NEAR(g.BoundsMin().y, -1.0f, 1e-5f);
    g.AddTriangles(std::vector<Vector3>{{10, 5, 0}, {10, 5, 1}, {11, 5, 0}}, std::vector<int>{0, 1, 2}, true);
    EXPECT_NEAR(g.BoundsMax().x, 11.0f, 1e-5f);
    EXPECT_NEAR(g.BoundsMax().y, 5.0f, 1e-5f);
}

TEST(NavMeshGeometry, PiecesRememberWhetherTheyAreSolid) {
    NavMeshGeometry g;
    g.AddBox({0, 0, 0}, {1, 1, 1}, Quaternion(1, 0, 0, 0), true);
    const std::vector<Vector3> quad = {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}};
    g.AddTriangles(quad, std::vector<int>{0, 1, 2, 0, 2, 3}, true);
    g.AddTriangles(quad, std::vector<int>{0, 1, 2}, false);
    ASSERT_EQ(g.Shapes().size(), 3u);
    EXPECT_TRUE(g.Shapes()[0].solid);   // a walkable box is still a solid
    EXPECT_FALSE(g.Shapes()[1].solid);  // walkable triangles are a surface
    EXPECT_TRUE(g.Shapes()[2].solid);   // obstacle triangles are a solid
    // The box takes triangles 0 to 11 and the quad 12 and 13, so the last piece starts at 14. The
    // walkable ones number 12 + 2 = 14, which makes 14 the first that is not.
    EXPECT_EQ(g.Shapes()[1].firstTriangle, 12);
    EXPECT_EQ(g.Shapes()[2].firstTriangle, 14);
    EXPECT_EQ(g.WalkableTriangleCount(), 14);
    EXPECT_FALSE(g.IsWalkable(14));
}

TEST(NavMeshGeometry, BadTrianglesAreRefusedAndSayWhy) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        std::vector<Vector3> vertices;
        std::vector<int> indices;
        const char* message;
    };
    // The third case starts with a valid triangle: index 4 belongs to triangle 4 / 3 = 1, so the
    // fault shows only after triangle 0 has passed.
    const Case cases[] = {
        {{{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, {0, 1}, "not a multiple of 3"},
        {{{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, {0, 1, 3}, "index 2 (of triangle 0) is 3"},
        {{{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, {0, 1, 2, 2, -1, 0}, "index 4 (of triangle 1) is -1"},
        {{{0, 0, 0}, {0, nan, 1}, {1, 0, 0}}, {0, 1, 2}, "vertex 1 is not a finite point"},
    };
    for (const Case& c : cases) {
        NavMeshGeometry g;
        std::string error;
        EXPECT_FALSE(g.AddTriangles(c.vertices, c.indices, true, &error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // Refusal is all or nothing; not even the valid first triangle of such a list may remain.
        EXPECT_EQ(g.TriangleCount(), 0);
        EXPECT_TRUE(g.Vertices().empty());
        EXPECT_TRUE(g.Shapes().empty());
    }
}

TEST(NavMeshGeometry, BadBoxesAreRefusedAndSayWhy) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        Vector3 center, half;
        Quaternion rotation;
        const char* field;
    };
    // The all-zero quaternion is finite but has no length to normalise by, so it describes no
    // rotation. Each message must name the argument at fault.
    const Case cases[] = {
        {{inf, 0, 0}, {1, 1, 1}, Quaternion(1, 0, 0, 0), "center"},
        {{0, 0, 0}, {1, std::nanf(""), 1}, Quaternion(1, 0, 0, 0), "halfExtents"},
        {{0, 0, 0}, {1, 1, 1}, Quaternion(0, 0, 0, 0), "rotation"},
    };
    for (const Case& c : cases) {
        NavMeshGeometry g;
        std::string error;
        EXPECT_FALSE(g.AddBox(c.center, c.half, c.rotation, false, &error));
        EXPECT_NE(error.find(c.field), std::string::npos) << error;
        EXPECT_TRUE(g.Empty());
    }
}

}  // namespace
}  // namespace engine
