#pragma once

#include <string>

#include "engine/data/Fields.h"
#include "engine/math/MathTypes.h"

namespace engine {

class GameObject;

// What a renderer draws, in its object's own axes: a simple solid of `size` around `center`, or a
// named mesh scaled by `size`. Capsules and cylinders lie along the axis of the largest size
// component, with the larger of the other two as diameter (so a flat disc is a sphere squashed
// along one axis, not a cylinder); a sphere of unequal sizes is an ellipsoid; a plane is size.x by
// size.z, facing up.
// `None` takes the shape from the object's collider (see Resolve).
//   "shape": {"kind": "Box", "size": [1, 2, 1], "center": [0, 1, 0]}
//   "shape": {"kind": "Mesh", "mesh": "Barrel"}
struct RenderShape {
    enum class Kind { None, Box, Sphere, Capsule, Cylinder, Plane, Mesh };

    Kind kind = Kind::None;
    Vector3 size{1, 1, 1};
    Vector3 center{0, 0, 0};
    std::string mesh;  // the mesh's name, for Kind::Mesh

    void Describe(Fields& f);

    // This shape, or for `None` the one of the first collider on `object` (box, sphere or capsule
    // at its size and centre); still `None` when the object has no collider either.
    RenderShape Resolve(const GameObject& object) const;
};

PB_ENUM_NAMES(RenderShape::Kind, "None", "Box", "Sphere", "Capsule", "Cylinder", "Plane", "Mesh")

}  // namespace engine
