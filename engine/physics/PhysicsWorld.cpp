// PhysicsWorld: life and registration.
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

// ---------------------------------------------------------------- life

PhysicsWorld::PhysicsWorld(World& world)
    : world_(world), bt_(std::make_unique<Bullet>()), contacts_(std::make_unique<ContactTracker>()) {
    bt_->world.setGravity(ToBt(gravity_));
    // Static geometry is refreshed by the sync when it moves; Bullet refreshes the active objects.
    bt_->world.setForceUpdateAllAabbs(false);
    // Set before any object is added, because the cache asks the filter only when a pair comes in.
    bt_->broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&bt_->pairFilter);
}

// Takes the Bullet objects out of the world before freeing them, as Bullet holds plain pointers to
// them. The colliders and bodies themselves live on, so their physics_ is cleared; no exits are
// delivered here.
PhysicsWorld::~PhysicsWorld() {
    for (Rigidbody* b : bodies_) {
        if (b->inWorld_) bt_->world.removeRigidBody(b->body_.get());
        b->inWorld_ = false;
    }
    for (Collider* c : colliders_) {
        if (c->object_) bt_->world.removeCollisionObject(c->object_.get());
        c->object_.reset();
        c->role_ = Collider::Role::None;
        c->body_ = nullptr;
        c->physics_ = nullptr;
    }
    for (Rigidbody* b : bodies_) {
        b->body_.reset();
        b->compound_.reset();
        b->parts_.clear();
        b->physics_ = nullptr;
    }
}

size_t PhysicsWorld::contactPairCount() const { return contacts_->pairCount(); }

// ---------------------------------------------------------------- registration

void PhysicsWorld::AddCollider(Collider& c) {
    if (c.physics_) return;
    c.physics_ = this;
    // The serial is given once and kept through removal, so a collider added again returns to its
    // old place: with 1, 2 and 3, taking out 2 and adding it back gives 1, 2, 3, not 1, 3, 2.
    if (c.serial_ == 0) c.serial_ = nextSerial_++;
    // Queries refuse a collider in this role, so it can't be found until it is given another.
    c.role_ = Collider::Role::None;
    auto at = std::upper_bound(colliders_.begin(), colliders_.end(), c.serial_,
                               [](uint64_t s, const Collider* x) { return s < x->serial_; });
    colliders_.insert(at, &c);
    structureDirty_ = true;
}

void PhysicsWorld::RemoveCollider(Collider& c, bool deliverExits) {
    if (c.physics_ != this) return;
    Detach(c);
    if (c.shape_) bt_->retired.push_back(std::move(c.shape_));
    auto it = std::lower_bound(colliders_.begin(), colliders_.end(), c.serial_,
                               [](const Collider* x, uint64_t s) { return x->serial_ < s; });
    if (it != colliders_.end() && *it == &c) colliders_.erase(it);
    c.physics_ = nullptr;
    structureDirty_ = true;
    // Comes last because exit callbacks may disable or destroy objects; by now the collider is
    // unregistered, and c isn't touched afterwards.
    contacts_->Forget(c.serial_, deliverExits);
}

void PhysicsWorld::AddBody(Rigidbody& b) {
    if (b.physics_) return;
    b.physics_ = this;
    if (b.serial_ == 0) b.serial_ = nextSerial_++;
    auto at = std::upper_bound(bodies_.begin(), bodies_.end(), b.serial_,
                               [](uint64_t s, const Rigidbody* x) { return s < x->serial_; });
    bodies_.insert(at, &b);
    // emplace keeps an existing entry, so of two bodies on one object the one registered first
    // stays mapped.
    bodyByObject_.emplace(&b.gameObject(), &b);

    b.empty_ = std::make_unique<btEmptyShape>();
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b.empty_.get());
    info.m_linearDamping = 0;  // drag is ours (see WriteBack)
    info.m_angularDamping = 0;
    b.body_ = std::make_unique<btRigidBody>(info);
    b.body_->setFlags(BT_DISABLE_WORLD_GRAVITY);
    b.body_->setUserIndex(kBodyObject);
    b.body_->setUserPointer(&b);
    Vector3 p = b.transform().position();
    Quaternion q = b.transform().rotation();
    b.body_->setWorldTransform(Pose(p, q));
    // Bullet derives a kinematic body's velocity from the change between this pose and the current
    // one; left at the origin, it would give a false jump.
    b.body_->setInterpolationWorldTransform(Pose(p, q));
    b.writtenPosition_ = p;
    b.writtenRotation_ = q;
    // Starts from the velocities RemoveBody saved, so a body taken out and put back keeps its
    // motion.
    b.body_->setLinearVelocity(ToBt(b.velocity_));
    b.body_->setAngularVelocity(ToBt(b.angularVelocity_));
    b.applied_ = Rigidbody::Applied{};
    b.partsDirty_ = true;
    // Bullet's world doesn't hold the body yet; the flag keeps RemoveBody and the destructor from
    // taking it out of there.
    b.inWorld_ = false;
    structureDirty_ = true;
}

void PhysicsWorld::RemoveBody(Rigidbody& b) {
    if (b.physics_ != this) return;
    b.velocity_ = FromBt(b.body_->getLinearVelocity());
    b.angularVelocity_ = FromBt(b.body_->getAngularVelocity());
    if (b.inWorld_) bt_->world.removeRigidBody(b.body_.get());
    b.inWorld_ = false;
    for (Collider* part : b.parts_) {
        part->role_ = Collider::Role::None;
        part->body_ = nullptr;
        part->childIndex_ = -1;
    }
    b.parts_.clear();
    // Triggers riding on the body point at it; they find their new place at the next sync.
    for (Collider* c : colliders_)
        if (c->body_ == &b) Detach(*c);
    if (b.compound_) bt_->retired.push_back(std::move(b.compound_));
    b.body_.reset();
    b.empty_.reset();
    auto it = std::lower_bound(bodies_.begin(), bodies_.end(), b.serial_,
                               [](const Rigidbody* x, uint64_t s) { return x->serial_ < s; });
    if (it != bodies_.end() && *it == &b) bodies_.erase(it);
    auto mapped = bodyByObject_.find(&b.gameObject());
    // Only the mapped body gives up the entry. With bodies 4, 6 and 9 on one object and 4 mapped,
    // removing 9 leaves the map alone, while removing 4 maps 6, the lowest serial left.
    if (mapped != bodyByObject_.end() && mapped->second == &b) {
        bodyByObject_.erase(mapped);
        for (Rigidbody* other : bodies_)  // a second body on the same object takes over
            if (&other->gameObject() == &b.gameObject()) {
                bodyByObject_.emplace(&other->gameObject(), other);
                break;
            }
    }
    b.physics_ = nullptr;
    structureDirty_ = true;
}

// Syncs the whole world, not just this body.
void PhysicsWorld::PrepareBody(Rigidbody&) { Sync(); }

// Walks from the object up through its parents and returns the first body met, so an object's own
// body wins over a parent's. Null means there is none on that path.
Rigidbody* PhysicsWorld::FindBody(const GameObject& object) const {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        auto it = bodyByObject_.find(&t->gameObject());
        if (it != bodyByObject_.end()) return it->second;
    }
    return nullptr;
}

}  // namespace engine
