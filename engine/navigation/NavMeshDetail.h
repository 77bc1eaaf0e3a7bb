#pragma once

// What NavMesh's building and querying halves share.

#include <cmath>

#include "engine/math/MathTypes.h"

namespace engine::navmesh_detail {

// The flag every walkable polygon carries; the query filter includes only these.
inline constexpr unsigned short kWalkableFlag = 1;

inline Vector3 ToVec(const float* p) { return Vector3(p[0], p[1], p[2]); }

inline bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace engine::navmesh_detail
