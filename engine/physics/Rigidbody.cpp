/*
 * Keeps a body's settings and motion in two homes: the fields here while it is unregistered, and
 * Bullet's btRigidBody while physics_ is set. Velocity reads and writes go to whichever home is
 * current, and impulses build on them. Continuous forces and pose targets are only stored, for the
 * next physics step to use. OnEnable registers the body with PhysicsWorld and FallLimit, and
 * OnDisable takes it out of both.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/core/ComponentRegistration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/FallLimit.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

PB_REGISTER_COMPONENT(Rigidbody)

using bullet::FromBt;
using bullet::ToBt;

Rigidbody::Rigidbody() = default;

// Covers a body destroyed while it is still registered.
Rigidbody::~Rigidbody() {
    if (physics_) physics_->RemoveBody(*this);
}

void Rigidbody::SetMass(float mass) { mass_ = mass; }

// Packs position flags into bits 0 to 2 and rotation flags into bits 3 to 5. Freezing position Y
// and rotation Z gives 2 + 32 = 34.
RigidbodyConstraints Rigidbody::constraints() const {
    uint32_t bits = 0;
    for (int i = 0; i < 3; ++i) {
        if (freezePosition_[i]) bits |= 1u << i;
        if (freezeRotation_[i]) bits |= 1u << (i + 3);
    }
    return static_cast<RigidbodyConstraints>(bits);
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    auto bits = static_cast<uint32_t>(constraints);
    for (int i = 0; i < 3; ++i) {
        freezePosition_[i] = (bits >> i) & 1u;
        freezeRotation_[i] = (bits >> (i + 3)) & 1u;
    }
}

Vector3 Rigidbody::Masked(const Vector3& v, int first) const {
    const auto& freeze = first == 0 ? freezePosition_ : freezeRotation_;
    return Vector3(freeze[0] ? 0 : v.x, freeze[1] ? 0 : v.y, freeze[2] ? 0 : v.z);
}

Vector3 Rigidbody::velocity() const { return physics_ ? FromBt(body_->getLinearVelocity()) : velocity_; }

// Masking comes first, so a frozen axis gets no velocity in either home, including through
// AddForce's Impulse and VelocityChange.
void Rigidbody::SetVelocity(const Vector3& v) {
    Vector3 masked = Masked(v, 0);
    if (physics_) body_->setLinearVelocity(ToBt(masked));
    else velocity_ = masked;
}

Vector3 Rigidbody::angularVelocity() const {
    return physics_ ? FromBt(body_->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    Vector3 masked = Masked(w, 3);
    if (physics_) body_->setAngularVelocity(ToBt(masked));
    else angularVelocity_ = masked;
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    // One NaN or infinite component makes the whole sum non-finite, so a single test covers all
    // three.
    if (isKinematic_ || !std::isfinite(force.x + force.y + force.z)) return;
    // SetMass does not check its value, so a tiny mass stands in for zero or less and the division
    // below stays defined. With mass 2, an impulse of 4 adds 2 to the velocity.
    float m = mass_ > 0 ? mass_ : 1e-4f;
    switch (mode) {
        case ForceMode::Force: pendingForce_ += force; break;
        case ForceMode::Acceleration: pendingForce_ += force * m; break;
        case ForceMode::Impulse: SetVelocity(velocity() + force / m); break;
        case ForceMode::VelocityChange: SetVelocity(velocity() + force); break;
    }
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (isKinematic_ || !std::isfinite(torque.x + torque.y + torque.z)) return;
    switch (mode) {
        case ForceMode::Force: pendingTorque_ += torque; break;
        // Kept apart from pendingTorque_ because turning it into a torque takes the inertia, which
        // depends on the shape.
        case ForceMode::Acceleration: pendingAngularAcceleration_ += torque; break;
        case ForceMode::Impulse:
            // An unregistered body has no inertia to divide by, so the impulse is dropped;
            // AddForce's impulse needs only the mass and still changes velocity_.
            if (!physics_) break;
            physics_->PrepareBody(*this);  // the inertia must be the one of the current shape
            body_->applyTorqueImpulse(ToBt(torque));
            break;
        case ForceMode::VelocityChange: SetAngularVelocity(angularVelocity() + torque); break;
    }
}

// A second call before the step replaces the first target.
void Rigidbody::MovePosition(const Vector3& position) { movePosition_ = position; }
void Rigidbody::MoveRotation(const Quaternion& rotation) { moveRotation_ = glm::normalize(rotation); }

Vector3 Rigidbody::position() const {
    return physics_ ? FromBt(body_->getWorldTransform().getOrigin()) : transform().position();
}

Quaternion Rigidbody::rotation() const {
    return physics_ ? FromBt(body_->getWorldTransform().getRotation()) : transform().rotation();
}

void Rigidbody::Describe(Fields& f) {
    f.Field("mass", mass_);
    f.Field("drag", drag_);
    f.Field("angularDrag", angularDrag_);
    f.Field("useGravity", useGravity_);
    f.Field("isKinematic", isKinematic_);
    f.Field("freezePosition", freezePosition_);
    f.Field("freezeRotation", freezeRotation_);
}

void Rigidbody::OnValidate() {
    const std::string where = "Rigidbody on \"" + gameObject().name() + "\": field ";
    // NaN fails every ordered comparison, so the range test alone would let it through.
    if (!std::isfinite(mass_) || mass_ <= 0) {
        Log::Warning(where + "\"mass\" must be above 0, using 1");
        mass_ = 1;
    }
    if (!std::isfinite(drag_) || drag_ < 0) {
        Log::Warning(where + "\"drag\" must be 0 or more, using 0");
        drag_ = 0;
    }
    if (!std::isfinite(angularDrag_) || angularDrag_ < 0) {
        Log::Warning(where + "\"angularDrag\" must be 0 or more, using 0");
        angularDrag_ = 0;
    }
}

void Rigidbody::OnEnable() {
    world().GetSystem<PhysicsWorld>().AddBody(*this);
    world().GetSystem<FallLimit>().Watch(*this);
}

void Rigidbody::OnDisable() {
    if (physics_) physics_->RemoveBody(*this);
    // FindSystem can return null, so a world without a FallLimit is accepted here.
    if (auto* limit = world().FindSystem<FallLimit>()) limit->Unwatch(*this);
}

}  // namespace engine
