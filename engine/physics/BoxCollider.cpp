/*
 * Supplies the box form of a collider: its stored size, its repair after loading bad values, its
 * Bullet shape and its world bounds. Size is a full length, so both geometry methods halve it
 * after applying the scale.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/core/ComponentRegistration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "engine/physics/BulletMath.h"

namespace engine {

PB_REGISTER_COMPONENT(BoxCollider)

namespace {
constexpr float kMinHalfExtent = 1e-4f;  // Bullet needs a little volume
constexpr float kBoxMargin = 0.04f;
}  // namespace

void BoxCollider::Describe(Fields& f) {
    Collider::Describe(f);
    f.Field("size", size_);
}

void BoxCollider::OnValidate() {
    for (int i = 0; i < 3; ++i) {
        if (std::isfinite(size_[i]) && size_[i] >= 0) continue;
        Log::Warning("BoxCollider on \"" + gameObject().name() + "\": field \"size\" has a negative or invalid " +
                     "xyz"[i] + ", using its size");
        // A size of -2 becomes 2; NaN or infinity has no usable magnitude and becomes 1.
        size_[i] = std::isfinite(size_[i]) ? std::abs(size_[i]) : 1.0f;
    }
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(const Vector3& scale) const {
    // The absolute value lets a mirrored object, with negative scale, still give a valid box.
    Vector3 half = glm::max(glm::abs(size_ * scale) * 0.5f, Vector3(kMinHalfExtent));
    auto box = std::make_unique<btBoxShape>(bullet::ToBt(half));
    // A thin box keeps its size: the margin (inside the box) may not exceed half its thinnest side.
    box->setMargin(std::min(kBoxMargin, 0.5f * std::min({half.x, half.y, half.z})));
    return box;
}

// Each rotation column is a box axis in world space; summing their absolute parts gives the reach
// along each world axis. Half sizes of 1 turned 45 degrees about Y reach about 1.41 along X and Z.
Vector3 BoxCollider::WorldExtents(const Quaternion& rotation, const Vector3& scale) const {
    Vector3 half = glm::abs(size_ * scale) * 0.5f;
    glm::mat3 r = glm::mat3_cast(rotation);
    Vector3 out(0);
    for (int column = 0; column < 3; ++column) out += glm::abs(r[column]) * half[column];
    return out;
}

}  // namespace engine
