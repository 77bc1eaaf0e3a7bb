// PhysicsWorld: sync, the scene's colliders and bodies brought into Bullet.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsWorldBullet.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using namespace physics_glue;

// ---------------------------------------------------------------- sync

void PhysicsWorld::SyncTransforms() { Sync(); }

// A structural change forces a full sync even when automatic syncing is off. Otherwise, with
// autoSyncTransforms_ off, queries see the poses of the last sync.
void PhysicsWorld::PrepareQuery() {
    if (structureDirty_) Sync(true);
    else if (autoSyncTransforms_) Sync(false);
}

void PhysicsWorld::Sync(bool full) {
    // A nested call returns at once, so the loops below never run inside themselves.
    if (syncing_) return;
    syncing_ = true;
    uint32_t layerMasks[32];
    for (int a = 0; a < 32; ++a) layerMasks[a] = Layers::CollisionMask(a);
    // The order matters: settings and colliders may mark a body's parts as dirty, and SyncBody,
    // which runs last, rebuilds the body from the result. Poses are checked on each sync, settings
    // only on a full one.
    if (full)
        for (Rigidbody* b : bodies_) SyncBodySettings(*b);
    for (Collider* c : colliders_) SyncCollider(*c, layerMasks, full);
    for (Rigidbody* b : bodies_) SyncBody(*b, layerMasks);
    // Replaced shapes are kept until here because an old compound holds plain pointers to them
    // until its body is rebuilt. Freeing them earlier would leave those pointers dangling.
    bt_->retired.clear();
    if (full) structureDirty_ = false;
    syncing_ = false;
}

void PhysicsWorld::SyncBodySettings(Rigidbody& b) {
    Rigidbody::Applied want;
    // A mass that is not finite becomes 1, and the lower bound keeps it off 0, which Bullet takes
    // to mean a body that cannot be moved.
    want.mass = std::isfinite(b.mass_) ? std::max(b.mass_, kMinMass) : 1.0f;
    want.kinematic = b.isKinematic_;
    want.gravity = b.useGravity_;
    want.freezePosition = b.freezePosition_;
    want.freezeRotation = b.freezeRotation_;
    want.worldGravity = gravity_;
    if (want == b.applied_) return;
    // Bullet keeps dynamic and kinematic bodies in different lists: a switch re-adds the body.
    bool reAdd = !b.inWorld_ || want.kinematic != b.applied_.kinematic;
    b.applied_ = want;
    // A body to be re-added is only marked here; RebuildBody takes it out, applies the mass itself
    // and puts it back. Other changes can be made in place.
    if (reAdd) b.partsDirty_ = true;
    else ApplyMass(b);
}

void PhysicsWorld::SyncCollider(Collider& c, const uint32_t* layerMasks, bool full) {
    // Only a full sync searches for the owning body. A light one keeps the body found before.
    Rigidbody* body = full ? FindBody(c.gameObject()) : c.body_;
    // Trigger wins over body: a trigger on a rigidbody gets an object of its own and stays out of
    // the compound, but still remembers the body.
    Collider::Role want = c.isTrigger_ ? Collider::Role::Trigger : body ? Collider::Role::BodyPart : Collider::Role::Static;
    Vector3 scale = c.transform().lossyScale();
    std::array<float, 4> params = c.ShapeParams();
    // Scale is built into the shape, so a changed scale needs a new shape just as changed
    // parameters do.
    bool reshape = !c.shape_ || params != c.builtParams_ || scale != c.builtScale_;
    c.layer_ = c.gameObject().layer();
    if (reshape || want != c.role_ || body != c.body_) {
        // Detach must run before the shape is replaced, as it takes the object out of the world
        // while its shape is still alive. For a body part it also marks the body for a rebuild.
        Detach(c);
        if (reshape) {
            if (c.shape_) bt_->retired.push_back(std::move(c.shape_));
            c.shape_ = c.MakeShape(scale);
            c.builtParams_ = params;
            c.builtScale_ = scale;
        }
        Attach(c, want, body);
    }
    // Body parts have no object of their own; SyncBody places them inside the compound.
    if (!c.object_) return;
    // Group is a single bit, so layer 3 gives 8. It is set on each sync, so a layer or mask change
    // takes effect without attaching again.
    bt_->SetFilter(*c.object_, static_cast<int>(1u << c.layer_), static_cast<int>(layerMasks[c.layer_]));
    Vector3 p;
    Quaternion q;
    ShapePose(c, c.center_, p, q);
    // An exact comparison lets colliders that stand still skip the pose and bounds update.
    if (p == c.syncedPosition_ && q == c.syncedRotation_) return;
    c.object_->setWorldTransform(Pose(p, q));
    c.object_->setInterpolationWorldTransform(Pose(p, q));
    c.syncedPosition_ = p;
    c.syncedRotation_ = q;
    bt_->world.updateSingleAabb(c.object_.get());
}

// Also works on a collider that was never attached, where it just resets the fields. The shape is
// kept for Attach to reuse.
void PhysicsWorld::Detach(Collider& c) {
    if (c.object_) {
        // The world holds a plain pointer, so the object must leave it before being destroyed.
        bt_->world.removeCollisionObject(c.object_.get());
        c.object_.reset();
    }
    if (c.role_ == Collider::Role::BodyPart && c.body_) {
        std::erase(c.body_->parts_, &c);
        c.body_->partsDirty_ = true;
    }
    c.role_ = Collider::Role::None;
    c.body_ = nullptr;
    c.childIndex_ = -1;
}

// Expects a detached collider that already has its shape, and a body that is not null when the
// role is BodyPart.
void PhysicsWorld::Attach(Collider& c, Collider::Role role, Rigidbody* body) {
    c.role_ = role;
    c.body_ = body;
    if (role == Collider::Role::BodyPart) {
        // Keeps parts_ sorted by serial, so the child order does not depend on the order of
        // attaching: adding serial 5 to 3 and 8 gives 3, 5, 8.
        auto at = std::upper_bound(body->parts_.begin(), body->parts_.end(), c.serial_,
                                   [](uint64_t s, const Collider* x) { return s < x->serial_; });
        body->parts_.insert(at, &c);
        body->partsDirty_ = true;
        return;
    }
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(c.shape_.get());
    object->setUserIndex(role == Collider::Role::Static ? kStaticObject : kTriggerObject);
    object->setUserPointer(&c);
    // A trigger on a body moves with it and so is kinematic; without a body the object is static.
    // The no-response flag lets Bullet find a trigger's contacts without pushing anything.
    int flags = body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (role == Collider::Role::Trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    object->setFriction(c.friction_);
    object->setRestitution(c.bounciness_);
    Vector3 p;
    Quaternion q;
    ShapePose(c, c.center_, p, q);
    object->setWorldTransform(Pose(p, q));
    object->setInterpolationWorldTransform(Pose(p, q));
    // Recording the pose used here lets the comparison in SyncCollider, right after this call, see
    // that nothing is left to move.
    c.syncedPosition_ = p;
    c.syncedRotation_ = q;
    int layer = std::clamp(c.gameObject().layer(), 0, 31);
    c.layer_ = layer;
    const int mask = static_cast<int>(Layers::CollisionMask(layer));
    bt_->world.addCollisionObject(object.get(), static_cast<int>(1u << layer), mask);
    // Geometry that rides on a body is awake; static geometry sleeps, so static pairs never run.
    object->forceActivationState(body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    // The collider takes ownership. The object's address stays the same, so the pointer held by
    // the world remains valid.
    c.object_ = std::move(object);
}

void PhysicsWorld::ApplyMass(Rigidbody& b) {
    btRigidBody& r = *b.body_;
    const Rigidbody::Applied& a = b.applied_;
    if (a.kinematic) {
        // Mass 0 gives an inverse mass of 0, so forces and contacts cannot move a kinematic body.
        r.setMassProps(0, btVector3(0, 0, 0));
        r.setCollisionFlags(r.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        btVector3 inertia(0, 0, 0);
        if (b.compound_ && b.compound_->getNumChildShapes() > 0) b.compound_->calculateLocalInertia(a.mass, inertia);
        else inertia = btVector3(1, 1, 1) * (0.1f * a.mass);  // a ball of radius 0.5 when there is no shape
        r.setCollisionFlags(r.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        r.setMassProps(a.mass, inertia);
    }
    auto factor = [](const std::array<bool, 3>& freeze) {
        return btVector3(freeze[0] ? 0 : 1, freeze[1] ? 0 : 1, freeze[2] ? 0 : 1);
    };
    // A factor of 0 blocks motion on a frozen axis, and 1 leaves it free.
    r.setLinearFactor(factor(a.freezePosition));
    r.setAngularFactor(factor(a.freezeRotation));
    r.setGravity(a.gravity && !a.kinematic ? ToBt(a.worldGravity) : btVector3(0, 0, 0));
    // Bullet's damping stays off because WriteBack applies drag itself; with both, bodies would
    // slow down twice.
    r.setDamping(0, 0);
    r.updateInertiaTensor();
}

void PhysicsWorld::RebuildBody(Rigidbody& b, const uint32_t* layerMasks) {
    // The body leaves the world first, because Bullet chooses its list and collision filter when a
    // body is added.
    if (b.inWorld_) bt_->world.removeRigidBody(b.body_.get());
    b.inWorld_ = false;
    // Retired, not freed: the body still points to this compound until a new shape is set below.
    if (b.compound_) bt_->retired.push_back(std::move(b.compound_));
    const Transform& t = b.transform();
    Vector3 bodyPosition = t.position();
    Quaternion inverse = glm::inverse(t.rotation());
    // A body without parts keeps group and mask 0, so it moves but collides with nothing.
    uint32_t group = 0, mask = 0;
    float friction = 0.5f, bounciness = 0.0f;
    if (!b.parts_.empty()) {
        // One surface per body: the slipperiest part decides, so a frictionless capsule slides.
        friction = b.parts_[0]->friction_;
        bounciness = b.parts_[0]->bounciness_;
        // Bounciness goes the other way from friction: parts with friction 0.6 and 0 and
        // bounciness 0.2 and 0.5 give a body with 0 and 0.5.
        for (Collider* part : b.parts_) {
            friction = std::min(friction, part->friction_);
            bounciness = std::max(bounciness, part->bounciness_);
        }
        b.compound_ = std::make_unique<btCompoundShape>(false);  // bodies have few parts: no tree
        for (size_t i = 0; i < b.parts_.size(); ++i) {
            Collider& part = *b.parts_[i];
            // For a body part the synced pose is relative to the body, while for a collider with
            // its own object it is in world space.
            PartPose(part, b, bodyPosition, inverse, part.syncedPosition_, part.syncedRotation_, part.center_);
            // A part's index in parts_ is also its child index in the compound. SyncBody relies on
            // this match when it moves a child.
            part.childIndex_ = static_cast<int>(i);
            b.compound_->addChildShape(Pose(part.syncedPosition_, part.syncedRotation_), part.shape_.get());
            group |= 1u << part.layer_;
            mask |= layerMasks[part.layer_];
        }
        b.body_->setCollisionShape(b.compound_.get());
    } else {
        b.body_->setCollisionShape(b.empty_.get());
    }
    b.body_->setFriction(friction);
    b.body_->setRestitution(bounciness);
    // Comes after the compound is built, since the inertia is worked out from it, and before the
    // body is added, since the kinematic flag decides how Bullet files it.
    ApplyMass(b);
    bt_->world.addRigidBody(b.body_.get(), static_cast<int>(group), static_cast<int>(mask));
    b.body_->forceActivationState(DISABLE_DEACTIVATION);  // bodies never sleep, so forces always act
    b.inWorld_ = true;
    b.partsDirty_ = false;
}

void PhysicsWorld::SyncBody(Rigidbody& b, const uint32_t* layerMasks) {
    bool moved = false;
    if (b.partsDirty_) {
        RebuildBody(b, layerMasks);
        moved = true;
    } else if (b.compound_) {
        // Parts on child objects that moved relative to the body (animation, scripts).
        const Transform& t = b.transform();
        Vector3 bodyPosition = t.position();
        Quaternion inverse = glm::inverse(t.rotation());
        uint32_t group = 0, mask = 0;
        for (size_t i = 0; i < b.parts_.size(); ++i) {
            Collider& part = *b.parts_[i];
            // Group and mask are gathered again even when no part moved, because SyncCollider may
            // have just stored a new layer.
            group |= 1u << part.layer_;
            mask |= layerMasks[part.layer_];
            Vector3 lp;
            Quaternion lq;
            PartPose(part, b, bodyPosition, inverse, lp, lq, part.center_);
            if (lp == part.syncedPosition_ && lq == part.syncedRotation_) continue;
            part.syncedPosition_ = lp;
            part.syncedRotation_ = lq;
            b.compound_->updateChildTransform(static_cast<int>(i), Pose(lp, lq), true);
            moved = true;
        }
        bt_->SetFilter(*b.body_, static_cast<int>(group), static_cast<int>(mask));
    }
    // The transform moved since the body last matched it: a script or an agent put it there.
    const Transform& t = b.transform();
    Vector3 p = t.position();
    Quaternion q = t.rotation();
    // WriteBack records the pose it wrote, so movement by the simulation does not count as a
    // change here; only a pose set from elsewhere does.
    if (p != b.writtenPosition_ || q != b.writtenRotation_) {
        b.body_->setWorldTransform(Pose(p, q));
        // A kinematic body keeps the pose of the last step, from which Bullet works out its velocity;
        // after a teleport it starts again from here, with none.
        if (!b.applied_.kinematic || b.teleported_) b.body_->setInterpolationWorldTransform(Pose(p, q));
        // The world-space inertia depends on the rotation, so it must follow the new pose.
        b.body_->updateInertiaTensor();
        b.writtenPosition_ = p;
        b.writtenRotation_ = q;
        moved = true;
    }
    // The mark lasts for one sync, whether or not the pose had changed.
    b.teleported_ = false;
    // One bounds update covers a rebuild, moved parts and a moved body together. It needs a body
    // that is in the world, as only those have bounds there.
    if (moved && b.inWorld_) bt_->world.updateSingleAabb(b.body_.get());
}

}  // namespace engine
