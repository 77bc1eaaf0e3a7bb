/*
 * Builds the unit meshes as plain triangle lists without indices, so a corner shared by several
 * triangles is repeated in each. Make hands an empty mesh to the builder for the kind, which
 * appends positions with their normals. Flat faces use one normal throughout, while the sphere and
 * the cylinder's side take a normal per vertex so that they shade as round.
 */
#include "engine/render/ShapeMesh.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

constexpr int kSegments = 16;
constexpr int kStacks = 10;

// The corners must follow the outline in order, because the quad is split along the diagonal from
// a to c.
void Quad(ShapeMesh& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 n) {
    m.triangles.insert(m.triangles.end(), {{a, n}, {b, n}, {c, n}, {a, n}, {c, n}, {d, n}});
}

void Box(ShapeMesh& m) {
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-1.0f, 1.0f}) {
            Vector3 n(0.0f);
            n[axis] = side;
            Vector3 u(0.0f), v(0.0f);
            u[(axis + 1) % 3] = 0.5f;
            // Flipping v with the side keeps u cross v equal to the outward direction, so opposite
            // faces both wind counter-clockwise seen from outside.
            v[(axis + 2) % 3] = 0.5f * side;
            const Vector3 c = n * 0.5f;
            Quad(m, c - u - v, c + u - v, c + u + v, c - u + v, n);
        }
    }
}

// Returns a point at radius 1, which serves as the normal and, halved, as the position. Stack 0 is
// (0, 1, 0), stack 5 the equator and stack 10 the bottom pole.
Vector3 OnSphere(int stack, int segment) {
    const float phi = Mathf::Pi * static_cast<float>(stack) / kStacks;  // from the top
    const float theta = 2.0f * Mathf::Pi * static_cast<float>(segment) / kSegments;
    return Vector3(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
}

void Sphere(ShapeMesh& m) {
    for (int i = 0; i < kStacks; ++i) {
        for (int j = 0; j < kSegments; ++j) {
            const Vector3 a = OnSphere(i, j), b = OnSphere(i, j + 1), c = OnSphere(i + 1, j + 1), d = OnSphere(i + 1, j);
            // In the first stack a and b are both the pole, and in the last c and d are, so the
            // triangle that would have no area is left out. That leaves 2 * 10 * 16 - 32 = 288
            // triangles.
            if (i > 0) m.triangles.insert(m.triangles.end(), {{a * 0.5f, a}, {b * 0.5f, b}, {c * 0.5f, c}});
            if (i < kStacks - 1) m.triangles.insert(m.triangles.end(), {{a * 0.5f, a}, {c * 0.5f, c}, {d * 0.5f, d}});
        }
    }
}

void Cylinder(ShapeMesh& m) {
    for (int j = 0; j < kSegments; ++j) {
        const float t0 = 2.0f * Mathf::Pi * static_cast<float>(j) / kSegments;
        const float t1 = 2.0f * Mathf::Pi * static_cast<float>(j + 1) / kSegments;
        const Vector3 r0(std::cos(t0), 0, std::sin(t0)), r1(std::cos(t1), 0, std::sin(t1));
        const Vector3 up(0, 0.5f, 0);
        m.triangles.insert(m.triangles.end(), {{r0 * 0.5f - up, r0}, {r1 * 0.5f - up, r1}, {r1 * 0.5f + up, r1},
                                               {r0 * 0.5f - up, r0}, {r1 * 0.5f + up, r1}, {r0 * 0.5f + up, r0}});
        const Vector3 top(0, 1, 0), bottom(0, -1, 0);
        m.triangles.insert(m.triangles.end(), {{up, top}, {r1 * 0.5f + up, top}, {r0 * 0.5f + up, top},
                                               {-up, bottom}, {r0 * 0.5f - up, bottom}, {r1 * 0.5f - up, bottom}});
    }
}

}  // namespace

ShapeMesh ShapeMesh::Make(MeshKind kind) {
    ShapeMesh m;
    switch (kind) {
        case MeshKind::Box: Box(m); break;
        case MeshKind::Sphere: Sphere(m); break;
        case MeshKind::Cylinder: Cylinder(m); break;
        case MeshKind::Plane:
            Quad(m, {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {0, 1, 0});
            break;
    }
    return m;
}

}  // namespace engine
