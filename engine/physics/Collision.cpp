/*
 * Looks up the other side of a contact through stored references at each call, so the object and
 * transform accessors return null when their reference yields nothing.
 */
#include "engine/physics/Collision.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider* Collision::collider() const { return collider_.Get(); }

Rigidbody* Collision::rigidbody() const { return rigidbody_.Get(); }

GameObject* Collision::gameObject() const {
    Collider* c = collider_.Get();
    return c ? &c->gameObject() : nullptr;
}

Transform* Collision::transform() const {
    if (Rigidbody* b = rigidbody_.Get()) return &b->transform();
    Collider* c = collider_.Get();
    return c ? &c->transform() : nullptr;
}

}  // namespace engine
