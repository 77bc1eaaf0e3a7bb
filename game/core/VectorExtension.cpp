/*
 * Stateless helpers on 3D vectors: difference, distance, and replacing one component while the
 * other two pass through.
 */
#include "game/core/VectorExtension.h"

#include <glm/geometric.hpp>

namespace VectorExtension {

engine::Vector3 VectorBA(const engine::Vector3& a, const engine::Vector3& b) { return b - a; }

float DistanceTo(const engine::Vector3& a, const engine::Vector3& b) { return glm::length(b - a); }

// Skips the square root, so compare it with a squared range: an offset of (3, 0, 4) gives 25, not
// 5.
float DistanceSQRTo(const engine::Vector3& a, const engine::Vector3& b) {
    engine::Vector3 d = b - a;
    return glm::dot(d, d);
}

engine::Vector3 RemoveAxis(const engine::Vector3& v, Axis axis) { return ModifyAxis(v, axis, 0); }

engine::Vector3 ModifyAxis(const engine::Vector3& v, Axis axis, float value) {
    switch (axis) {
        case Axis::X: return {value, v.y, v.z};
        case Axis::Y: return {v.x, value, v.z};
        case Axis::Z: return {v.x, v.y, value};
    }
    return v;  // not an axis: unchanged
}

}  // namespace VectorExtension
