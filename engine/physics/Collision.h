#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// One point where two solid colliders touch.
struct ContactPoint {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};  // unit, pointing from the other collider toward this one
    float separation = 0;     // negative while they overlap
};

// What a solid contact tells one of the two colliders about the other. Handed to
// OnCollisionEnter/Stay/Exit; read it inside the callback (keep a Ref to hold on to the other).
class Collision {
public:
    Collider* collider() const;  // the other collider
    Rigidbody* rigidbody() const;  // the other collider's body; none for static geometry
    GameObject* gameObject() const;  // the other collider's object
    // The other's body's transform when it has one, else the other collider's own.
    Transform* transform() const;
    const std::vector<ContactPoint>& contacts() const { return contacts_; }
    int contactCount() const { return static_cast<int>(contacts_.size()); }
    // This side's velocity minus the other's, taken before the step that made the contact.
    Vector3 relativeVelocity() const { return relativeVelocity_; }
    // Total impulse the step's contact solver applied to this side.
    Vector3 impulse() const { return impulse_; }

private:
    friend class ContactTracker;
    Ref<Collider> collider_;
    Ref<Rigidbody> rigidbody_;
    std::vector<ContactPoint> contacts_;
    Vector3 relativeVelocity_{0, 0, 0};
    Vector3 impulse_{0, 0, 0};
};

}  // namespace engine
