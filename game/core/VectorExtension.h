#pragma once

#include "engine/math/MathTypes.h"
#include "game/core/Axis.h"

namespace VectorExtension {

engine::Vector3 VectorBA(const engine::Vector3& a, const engine::Vector3& b);  // b - a
float DistanceTo(const engine::Vector3& a, const engine::Vector3& b);
float DistanceSQRTo(const engine::Vector3& a, const engine::Vector3& b);

// The vector with that axis set to 0 (Y flattens onto the ground plane).
engine::Vector3 RemoveAxis(const engine::Vector3& v, Axis axis);
// The vector with that axis set to `value`.
engine::Vector3 ModifyAxis(const engine::Vector3& v, Axis axis, float value);

}  // namespace VectorExtension
