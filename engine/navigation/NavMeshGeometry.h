#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/math/MathTypes.h"

namespace engine {

// The triangle soup a navigation mesh is built from. Walkable triangles are ground the mesh may lie on
// (where their slope allows); the others are obstacles, cut out of the mesh with their whole volume.
class NavMeshGeometry {
public:
    // The triangles of one added piece. A solid piece (any box, any obstacle) is filled from its lowest
    // to its highest point in every column, so that nothing inside it counts as ground.
    struct Shape {
        int firstTriangle = 0;
        int triangleCount = 0;
        bool solid = false;
    };

    // A box, e.g. from a box collider. Rotation turns the box about its centre. A non-finite value
    // adds nothing, returns false and says why in `error`.
    bool AddBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation, bool walkable,
                std::string* error = nullptr);

    // Any triangles, three indices each. A triangle faces the side from which its corners run clockwise
    // (the engine's left-handed convention); only faces turned up can be walked on. Walkable triangles
    // are surfaces (terrain, ramps, bridges); obstacle triangles are one solid piece. A bad index or a
    // non-finite vertex adds nothing, returns false and says why in `error`.
    bool AddTriangles(std::span<const Vector3> vertices, std::span<const int> indices, bool walkable,
                      std::string* error = nullptr);

    void Clear();

    bool Empty() const { return walkable_.empty(); }
    int TriangleCount() const { return static_cast<int>(walkable_.size()); }
    int WalkableTriangleCount() const;
    // Bounds of every triangle added; zero when empty.
    Vector3 BoundsMin() const { return boundsMin_; }
    Vector3 BoundsMax() const { return boundsMax_; }

    // Flat x, y, z per vertex and three vertex indices per triangle, the layout Recast reads.
    const std::vector<float>& Vertices() const { return vertices_; }
    const std::vector<int>& Indices() const { return indices_; }
    bool IsWalkable(int triangle) const { return walkable_[static_cast<size_t>(triangle)] != 0; }
    const std::vector<Shape>& Shapes() const { return shapes_; }

private:
    int AddVertex(const Vector3& v);

    std::vector<float> vertices_;
    std::vector<int> indices_;
    std::vector<unsigned char> walkable_;
    std::vector<Shape> shapes_;
    Vector3 boundsMin_{0.0f};
    Vector3 boundsMax_{0.0f};
};

}  // namespace engine
