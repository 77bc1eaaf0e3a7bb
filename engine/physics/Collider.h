#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/math/MathTypes.h"
#include "engine/physics/Bounds.h"

class btCollisionObject;
class btCollisionShape;

namespace engine {

class PhysicsWorld;
class Rigidbody;

// The shape of an object for contacts and queries. A collider under a Rigidbody (on its object or
// a child) is part of that body and moves with it; one with no body is static geometry that
// follows its transform. A trigger reports overlaps and never pushes anything.
// A disabled collider, or one on an inactive object, takes no part in anything.
class Collider : public Behaviour {
public:
    Collider();
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    // Takes effect at the next physics step (and at once for queries).
    void SetIsTrigger(bool trigger) { isTrigger_ = trigger; }
    // Offset of the shape from the object's origin, in the object's own axes (scaled with it).
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& c) { center_ = c; }
    // Surface friction and bounciness, combined by multiplying the two sides' values (a
    // frictionless capsule slides on anything). Read when the collider joins the physics world.
    float friction() const { return friction_; }
    void SetFriction(float f) { friction_ = f < 0 ? 0 : f; }
    float bounciness() const { return bounciness_; }
    void SetBounciness(float b) { bounciness_ = b < 0 ? 0 : b; }

    // The nearest enabled Rigidbody on this object or its parents; none for static geometry.
    Rigidbody* attachedRigidbody() const;
    // World axis-aligned bounds computed from the shape, so a disabled collider has them too.
    Bounds bounds() const;

    void Describe(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    // The shape in the collider's own frame with `scale` (the object's world scale) applied; the
    // centre offset is not part of it.
    virtual std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale) const = 0;
    // Half size of the world bounds of the shape at this rotation and scale.
    virtual Vector3 WorldExtents(const Quaternion& rotation, const Vector3& scale) const = 0;
    // The authored size values; a change from the ones the shape was built from rebuilds it.
    virtual std::array<float, 4> ShapeParams() const = 0;

private:
    friend class PhysicsWorld;
    friend class ContactTracker;
    enum class Role : uint8_t { None, Static, Trigger, BodyPart };

    bool isTrigger_ = false;
    Vector3 center_{0, 0, 0};
    float friction_ = 0.5f;
    float bounciness_ = 0.0f;

    // ---- kept by PhysicsWorld while the collider is registered
    PhysicsWorld* physics_ = nullptr;
    uint64_t serial_ = 0;  // registration order, fixed for the collider's life
    Role role_ = Role::None;
    Rigidbody* body_ = nullptr;  // the body it is part of, or the body a trigger rides on
    int childIndex_ = -1;        // place in the body's compound shape
    int layer_ = 0;              // the object's layer as of the last sync
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;  // own Bullet object for the Static and Trigger roles
    std::array<float, 4> builtParams_{};
    Vector3 builtScale_{0, 0, 0};
    Vector3 syncedPosition_{0, 0, 0};  // pose last given to Bullet (own object: world; part: body-local)
    Quaternion syncedRotation_{1, 0, 0, 0};
};

}  // namespace engine
