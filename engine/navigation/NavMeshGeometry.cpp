/*
 * Collects boxes and triangle lists into one indexed triangle soup, with a walkable flag per
 * triangle and a shape record per added piece. Both add methods check their whole input before
 * changing anything, then record the shape and append vertices, indices and flags. The flag array
 * doubles as the triangle count, so it must grow by one for each three indices. AddVertex is the
 * shared path for vertices and keeps the bounds current.
 */
#include "engine/navigation/NavMeshGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

int NavMeshGeometry::AddVertex(const Vector3& v) {
    // The first vertex replaces the bounds; merging it with their zero start would pull the origin
    // into them.
    if (vertices_.empty()) {
        boundsMin_ = v;
        boundsMax_ = v;
    } else {
        boundsMin_ = glm::min(boundsMin_, v);
        boundsMax_ = glm::max(boundsMax_, v);
    }
    vertices_.push_back(v.x);
    vertices_.push_back(v.y);
    vertices_.push_back(v.z);
    return static_cast<int>(vertices_.size() / 3 - 1);
}

bool NavMeshGeometry::AddBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation,
                             bool walkable, std::string* error) {
    // Writes the reason only on failure; a successful call leaves `error` as it was.
    auto fail = [&](const std::string& message) {
        if (error) *error = "NavMeshGeometry::AddBox: " + message;
        return false;
    };
    if (!Finite(center)) return fail("center is not a finite point");
    if (!Finite(halfExtents)) return fail("halfExtents is not finite");
    const float qlen = glm::length(glm::vec4(rotation.x, rotation.y, rotation.z, rotation.w));
    // A near-zero length is refused because the division below would blow up.
    if (!std::isfinite(qlen) || qlen < 1e-6f) return fail("rotation is not a usable quaternion");
    const Vector3 h = glm::abs(halfExtents);
    const Quaternion q = rotation / qlen;
    // Must come before the flags are appended, since TriangleCount() is still the index of this
    // box's first triangle: 0 for a first box, 12 for a second.
    shapes_.push_back({TriangleCount(), 12, true});
    std::array<int, 8> corner{};
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i pick the plus side on x, y and z, so corner 5 (binary 101) is +x,
        // -y, +z.
        const Vector3 local((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        corner[static_cast<size_t>(i)] = AddVertex(center + q * local);
    }
    // Each face as four corners; the winding is fixed below so that every face looks outwards.
    static constexpr int kFaces[6][4] = {
        {0, 2, 6, 4}, {1, 5, 7, 3},  // -x, +x
        {0, 4, 5, 1}, {2, 3, 7, 6},  // -y, +y
        {0, 1, 3, 2}, {4, 6, 7, 5},  // -z, +z
    };
    auto at = [&](int c) {
        const size_t i = static_cast<size_t>(corner[static_cast<size_t>(c)]) * 3;
        return Vector3(vertices_[i], vertices_[i + 1], vertices_[i + 2]);
    };
    for (const auto& f : kFaces) {
        const Vector3 faceCenter = (at(f[0]) + at(f[1]) + at(f[2]) + at(f[3])) * 0.25f;
        // A negative dot product means the normal points towards the box centre. For the -y face
        // 0, 4, 5 the cross product points to +y, so it is flipped. A face through the centre of a
        // flat box gives zero and keeps its order.
        const bool flip = glm::dot(glm::cross(at(f[1]) - at(f[0]), at(f[2]) - at(f[0])), faceCenter - center) < 0.0f;
        const int a = corner[static_cast<size_t>(f[0])], b = corner[static_cast<size_t>(f[1])],
                  c = corner[static_cast<size_t>(f[2])], d = corner[static_cast<size_t>(f[3])];
        if (flip) {
            indices_.insert(indices_.end(), {a, c, b, a, d, c});
        } else {
            indices_.insert(indices_.end(), {a, b, c, a, c, d});
        }
        // One flag for each of the face's two triangles.
        walkable_.push_back(walkable ? 1 : 0);
        walkable_.push_back(walkable ? 1 : 0);
    }
    return true;
}

bool NavMeshGeometry::AddTriangles(std::span<const Vector3> vertices, std::span<const int> indices, bool walkable,
                                   std::string* error) {
    auto fail = [&](const std::string& message) {
        if (error) *error = "NavMeshGeometry::AddTriangles: " + message;
        return false;
    };
    if (indices.size() % 3 != 0)
        return fail("indices holds " + std::to_string(indices.size()) + " entries, not a multiple of 3");
    for (size_t i = 0; i < vertices.size(); ++i) {
        if (!Finite(vertices[i])) return fail("vertex " + std::to_string(i) + " is not a finite point");
    }
    for (size_t i = 0; i < indices.size(); ++i) {
        // The negative test comes first, as the cast would turn -1 into a huge value.
        if (indices[i] < 0 || static_cast<size_t>(indices[i]) >= vertices.size())
            return fail("index " + std::to_string(i) + " (of triangle " + std::to_string(i / 3) + ") is " +
                        std::to_string(indices[i]) + ", outside the " + std::to_string(vertices.size()) +
                        " vertices");
    }
    // No triangles is a success that stores nothing, so vertices passed alone don't touch the
    // bounds.
    if (indices.empty()) return true;
    shapes_.push_back({TriangleCount(), static_cast<int>(indices.size() / 3), !walkable});
    // Taken before the vertices go in, to shift the caller's indices: after one box the base is 8,
    // and index 2 becomes 10.
    const int base = static_cast<int>(vertices_.size() / 3);
    for (const Vector3& v : vertices) AddVertex(v);
    for (int index : indices) indices_.push_back(base + index);
    walkable_.insert(walkable_.end(), indices.size() / 3, walkable ? 1 : 0);
    return true;
}

void NavMeshGeometry::Clear() {
    vertices_.clear();
    indices_.clear();
    walkable_.clear();
    shapes_.clear();
    boundsMin_ = Vector3(0.0f);
    boundsMax_ = Vector3(0.0f);
}

int NavMeshGeometry::WalkableTriangleCount() const {
    return static_cast<int>(std::count(walkable_.begin(), walkable_.end(), 1));
}

}  // namespace engine
