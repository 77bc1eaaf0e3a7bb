/*
 * Holds what all collider shapes share: joining and leaving the physics world, finding the owning
 * body, and placing the bounds, with the shape's extents left to the subclass.
 */
#include "engine/physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::Collider() = default;

Collider::~Collider() {
    if (physics_) physics_->RemoveCollider(*this, false);
}

// Walks from the collider's own object up to the root. A disabled body is passed over, so one
// further up can still be found.
Rigidbody* Collider::attachedRigidbody() const {
    for (Transform* t = &transform(); t; t = t->parent())
        for (auto& c : t->gameObject().components())
            if (auto* body = dynamic_cast<Rigidbody*>(c.get()); body && body->enabled()) return body;
    return nullptr;
}

Bounds Collider::bounds() const {
    const Transform& t = transform();
    Vector3 scale = t.lossyScale();
    Quaternion rotation = t.rotation();
    // The centre offset is scaled in object axes first, then rotated, then moved to the object's
    // position.
    return {t.position() + rotation * (scale * center_), WorldExtents(rotation, scale)};
}

void Collider::Describe(Fields& f) {
    f.Field("isTrigger", isTrigger_);
    f.Field("center", center_);
    f.Field("friction", friction_);
    f.Field("bounciness", bounciness_);
}

void Collider::OnEnable() { world().GetSystem<PhysicsWorld>().AddCollider(*this); }

void Collider::OnDisable() {
    if (physics_) physics_->RemoveCollider(*this, true);
}

}  // namespace engine
