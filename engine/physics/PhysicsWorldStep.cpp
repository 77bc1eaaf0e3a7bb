// PhysicsWorld: the fixed step and its contacts.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FrameProfile.h"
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

// ---------------------------------------------------------------- the step

void PhysicsWorld::OnFixedStep(float dt) {
    // Written this way round so that NaN is turned away along with zero and negative steps.
    if (!(dt > 0)) return;
    FrameProfile::Lap lap(world_.profile());
    // Requested moves go through the Transform, not straight to Bullet: Sync then sees a pose that
    // differs from the last written one and moves the body. Each request is reset, so it acts for
    // one step only.
    for (Rigidbody* b : bodies_) {
        if (!b->movePosition_ && !b->moveRotation_) continue;
        Transform& t = b->transform();
        if (b->movePosition_) t.SetPosition(*b->movePosition_);
        if (b->moveRotation_) t.SetRotation(*b->moveRotation_);
        b->movePosition_.reset();
        b->moveRotation_.reset();
    }
    // Sync comes before the forces because it may rebuild a body or change its mass and axis
    // factors, which ApplyForces then relies on.
    Sync();
    ApplyForces(dt);
    lap.Mark(FrameStage::PhysicsSync);
    bt_->world.stepSimulation(dt, 0);  // exactly one step of dt
    ++steps_;
    lap.Mark(FrameStage::PhysicsStep);
    WriteBack(dt);
    lap.Mark(FrameStage::PhysicsWriteBack);
    GatherContacts();
    lap.Mark(FrameStage::PhysicsContacts);
}

void PhysicsWorld::ApplyForces(float dt) {
    for (Rigidbody* b : bodies_) {
        btRigidBody& r = *b->body_;
        // Kept from before the forces and the solver act, for kinematic bodies too. GatherContacts
        // reports it as the velocity each side brought into the contact.
        b->stepStartVelocity_ = FromBt(r.getLinearVelocity());
        if (!b->applied_.kinematic) {
            if (b->pendingForce_ != Vector3(0)) r.applyCentralForce(ToBt(b->pendingForce_));
            if (b->pendingTorque_ != Vector3(0)) r.applyTorque(ToBt(b->pendingTorque_));
            // Angular acceleration is turned into a velocity change here, independent of inertia:
            // 10 over a dt of 0.02 adds 0.2. Setting the velocity directly bypasses the angular
            // factor, so it is multiplied in by hand to keep frozen axes still.
            if (b->pendingAngularAcceleration_ != Vector3(0))
                r.setAngularVelocity(r.getAngularVelocity() +
                                     ToBt(b->pendingAngularAcceleration_ * dt) * r.getAngularFactor());
        }
        // Cleared for kinematic bodies as well, otherwise forces gathered while kinematic would
        // all act at once when the body turns dynamic.
        b->pendingForce_ = Vector3(0);
        b->pendingTorque_ = Vector3(0);
        b->pendingAngularAcceleration_ = Vector3(0);
    }
}

void PhysicsWorld::WriteBack(float dt) {
    std::vector<std::pair<int, Rigidbody*>> order;
    order.reserve(bodies_.size());
    // Kinematic bodies are left out: their transforms drive Bullet, not the reverse.
    for (Rigidbody* b : bodies_)
        if (b->inWorld_ && !b->applied_.kinematic) order.emplace_back(Depth(b->transform()), b);
    // Parents first: writing a parent moves its children, whose own poses then overwrite theirs.
    std::stable_sort(order.begin(), order.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [depth, b] : order) {
        btRigidBody& r = *b->body_;
        Transform& t = b->transform();
        const btTransform& pose = r.getWorldTransform();
        t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        // Read back from the transform instead of copied from the pose, since going through a
        // parent can round the values. SyncBody compares exactly, and a tiny difference would look
        // like a move by a script.
        b->writtenPosition_ = t.position();
        b->writtenRotation_ = t.rotation();
        // Drag is applied here because ApplyMass sets Bullet's own damping to zero. Drag 2 with dt
        // 0.02 keeps 0.96 of the velocity; drag 60 would give -0.2, and the clamp makes that a
        // full stop instead of a reversal.
        float linear = std::max(0.0f, 1.0f - b->drag_ * dt);
        float angular = std::max(0.0f, 1.0f - b->angularDrag_ * dt);
        if (linear != 1.0f) r.setLinearVelocity(r.getLinearVelocity() * linear);
        if (angular != 1.0f) r.setAngularVelocity(r.getAngularVelocity() * angular);
        // Refreshes the bounds for the new pose, so queries made before the next step find the
        // body where it now is.
        bt_->world.updateSingleAabb(&r);
    }
}

void PhysicsWorld::GatherContacts() {
    std::vector<ContactTracker::Touch> touches;
    btDispatcher& dispatcher = bt_->dispatcher;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (!Bullet::PairAllowed(o0, o1)) continue;  // a pair that stopped qualifying keeps its old points
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            // The point's child index is passed along because a compound body holds several
            // colliders, so one manifold can cover several collider pairs.
            Collider* c0 = Bullet::ColliderOf(o0, pt.m_index0);
            Collider* c1 = Bullet::ColliderOf(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            bool trigger = c0->role_ == Collider::Role::Trigger || c1->role_ == Collider::Role::Trigger;
            // Bullet also keeps points that are still slightly apart. A trigger needs a real
            // touch, distance 0 or less, while solid pairs count up to kContactOffset.
            if (pt.getDistance() > (trigger ? 0.0f : kContactOffset)) continue;
            // Checked again per collider: a body's filter is the union of its parts' layers, so
            // Bullet can let through a pair whose own two layers do not collide.
            if (!Layers::Collide(c0->layer_, c1->layer_)) continue;
            // The lower serial is side a, so a pair keeps the same sides whichever way round
            // Bullet stores it.
            bool swap = c1->serial_ < c0->serial_;
            Collider* a = swap ? c1 : c0;
            Collider* b = swap ? c0 : c1;
            // Only the last touch is compared, so points merge while they follow one another.
            // Points for pairs (1,2), (1,3), (1,2) make three touches.
            if (touches.empty() || touches.back().serialA != a->serial_ || touches.back().serialB != b->serial_) {
                ContactTracker::Touch t;
                t.serialA = a->serial_;
                t.serialB = b->serial_;
                t.a = a;
                t.b = b;
                t.bodyA = a->body_;
                t.bodyB = b->body_;
                t.trigger = trigger;
                if (a->body_) t.velocityA = a->body_->stepStartVelocity_;
                if (b->body_) t.velocityB = b->body_->stepStartVelocity_;
                touches.push_back(std::move(t));
            }
            // A trigger touch carries no points and no impulse, just the fact that the pair
            // overlaps.
            if (trigger) continue;
            ContactTracker::Touch& t = touches.back();
            // Bullet's normal points from its second body to its first, so it is flipped when the
            // sides were swapped.
            Vector3 normal = FromBt(pt.m_normalWorldOnB) * (swap ? -1.0f : 1.0f);  // toward side a
            ContactPoint cp;
            cp.point = FromBt((pt.m_positionWorldOnA + pt.m_positionWorldOnB) * 0.5f);
            cp.normal = normal;
            cp.separation = pt.getDistance();
            t.points.push_back(cp);
            // Adds up the normal impulses only, without friction: two points pushing 3 and 2 along
            // the same normal give 5.
            t.impulseOnA += normal * pt.getAppliedImpulse();
        }
    }
    contacts_->Step(std::move(touches));
}

}  // namespace engine
