#pragma once

#include <vector>

#include "engine/math/MathTypes.h"
#include "engine/render/DrawList.h"

namespace engine {

// The triangles of the unit meshes, centred on the origin: a box 1 m on a side, a sphere and a
// cylinder (along +Y) 1 m across and 1 m tall, a 1 m square facing +Y. Low in triangles on purpose:
// software GL pays for each one.
struct ShapeMesh {
    struct Vertex {
        Vector3 position;
        Vector3 normal;
    };
    std::vector<Vertex> triangles;  // three vertices per triangle

    static ShapeMesh Make(MeshKind kind);
};

}  // namespace engine
