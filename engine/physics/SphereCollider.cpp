/*
 * Gives the Collider base its sphere: ScaledRadius turns the radius and scale into one world size,
 * which both the Bullet shape and the extents use.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/core/ComponentRegistration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Fields.h"

namespace engine {

PB_REGISTER_COMPONENT(SphereCollider)

namespace {
constexpr float kMinRadius = 1e-4f;

// The absolute value handles mirrored axes: radius 0.5 under scale (1, -3, 2) gives 1.5. A
// negative radius from SetRadius ends as 0.
float ScaledRadius(float radius, const Vector3& scale) {
    Vector3 s = glm::abs(scale);
    return std::max(radius * std::max({s.x, s.y, s.z}), 0.0f);
}
}  // namespace

void SphereCollider::Describe(Fields& f) {
    Collider::Describe(f);
    f.Field("radius", radius_);
}

void SphereCollider::OnValidate() {
    if (std::isfinite(radius_) && radius_ >= 0) return;
    Log::Warning("SphereCollider on \"" + gameObject().name() + "\": field \"radius\" is negative or invalid, using " +
                 (std::isfinite(radius_) ? "its size" : "0.5"));
    // A finite negative keeps its size, so -2 becomes 2.
    radius_ = std::isfinite(radius_) ? std::abs(radius_) : 0.5f;
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(const Vector3& scale) const {
    // The floor keeps a zero radius from making a sphere of no size.
    return std::make_unique<btSphereShape>(std::max(ScaledRadius(radius_, scale), kMinRadius));
}

Vector3 SphereCollider::WorldExtents(const Quaternion&, const Vector3& scale) const {
    return Vector3(ScaledRadius(radius_, scale));
}

}  // namespace engine
