/*
 * Supplies the capsule form of a collider. The Bullet shape and the world bounds both start from
 * Scaled, which reduces radius, height and direction to a scaled radius and half a straight
 * segment, so the two agree on the capsule's proportions.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/core/ComponentRegistration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Fields.h"

namespace engine {

PB_REGISTER_COMPONENT(CapsuleCollider)

namespace {
constexpr float kMinRadius = 1e-4f;
}

void CapsuleCollider::Describe(Fields& f) {
    Collider::Describe(f);
    f.Field("radius", radius_);
    f.Field("height", height_);
    f.Field("direction", direction_);
}

void CapsuleCollider::OnValidate() {
    const std::string where = "CapsuleCollider on \"" + gameObject().name() + "\": field ";
    if (!std::isfinite(radius_) || radius_ < 0) {
        Log::Warning(where + "\"radius\" is negative or invalid, using its size");
        radius_ = std::isfinite(radius_) ? std::abs(radius_) : 0.5f;
    }
    if (!std::isfinite(height_) || height_ < 0) {
        Log::Warning(where + "\"height\" is negative or invalid, using its size");
        height_ = std::isfinite(height_) ? std::abs(height_) : 2.0f;
    }
    // Tested as an integer because the enum can hold a number outside its named values.
    int d = static_cast<int>(direction_);
    if (d < 0 || d > 2) {
        Log::Warning(where + "\"direction\" is " + std::to_string(d) + ", not one of X, Y, Z; using Y");
        direction_ = CapsuleDirection::Y;
    }
}

// Falls back to Y, as OnValidate does, because SetDirection stores its value unchecked and the
// result is used as a vector index.
int CapsuleCollider::Axis() const {
    int d = static_cast<int>(direction_);
    return d >= 0 && d <= 2 ? d : 1;
}

// The modulo picks the two axes across the length. With radius 0.5, height 2, direction Y and
// scale (2, 1, 3), the radius is 0.5 * 3 = 1.5; the half length of 1 is raised to 1.5, leaving a
// segment of 0, a sphere.
void CapsuleCollider::Scaled(const Vector3& scale, float& radius, float& halfSegment) const {
    Vector3 s = glm::abs(scale);
    int a = Axis();
    radius = std::max(radius_ * std::max(s[(a + 1) % 3], s[(a + 2) % 3]), 0.0f);
    float halfLength = std::max(height_ * s[a] * 0.5f, radius);
    halfSegment = halfLength - radius;
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(const Vector3& scale) const {
    float radius, halfSegment;
    Scaled(scale, radius, halfSegment);
    radius = std::max(radius, kMinRadius);
    switch (Axis()) {
        // Bullet's capsule height is the distance between the cap centres, without the caps, hence
        // twice the half segment.
        case 0: return std::make_unique<btCapsuleShapeX>(radius, 2 * halfSegment);
        case 2: return std::make_unique<btCapsuleShapeZ>(radius, 2 * halfSegment);
        default: return std::make_unique<btCapsuleShape>(radius, 2 * halfSegment);
    }
}

Vector3 CapsuleCollider::WorldExtents(const Quaternion& rotation, const Vector3& scale) const {
    float radius, halfSegment;
    Scaled(scale, radius, halfSegment);
    Vector3 axis(0);
    axis[Axis()] = 1;
    // The segment's reach depends on rotation, the caps' does not. An upright capsule of radius
    // 0.5 and height 2 gives (0.5, 1, 0.5).
    return glm::abs(rotation * axis) * halfSegment + Vector3(radius);
}

}  // namespace engine
