#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/MathTypes.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// One thing a ray or a sweep met.
struct RaycastHit {
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;  // the collider's body; none for static geometry
    Vector3 point{0, 0, 0};    // zero for a collider that already overlapped a sweep's start
    Vector3 normal{0, 0, 0};   // surface normal at the point (minus the direction for a start overlap)
    float distance = 0;        // along the direction; 0 for a start overlap

    // The body's transform when the collider has a body, else the collider's own.
    Transform* transform() const {
        if (Rigidbody* b = rigidbody.Get()) return &b->transform();
        return colliderTransform();
    }
    Transform* colliderTransform() const {
        Collider* c = collider.Get();
        return c ? &c->transform() : nullptr;
    }
};

}  // namespace engine
