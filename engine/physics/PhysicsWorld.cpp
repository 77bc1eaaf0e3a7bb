#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using bullet::FromBt;
using bullet::Pose;
using bullet::ToBt;

namespace {

// What a Bullet object stands for (its user index); its user pointer is the Rigidbody or Collider.
enum ObjectKind : int { kForeign = 0, kBodyObject = 1, kStaticObject = 2, kTriggerObject = 3 };

constexpr float kContactOffset = 0.01f;  // solid colliders this close count as touching
constexpr float kMinMass = 1e-4f;
constexpr float kMinQueryRadius = 1e-4f;

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Unit direction, or false when there is none to speak of.
bool Direction(const Vector3& v, Vector3& out) {
    if (!Finite(v)) return false;
    float len = glm::length(v);
    if (!(len > 1e-6f)) return false;
    out = v / len;
    return true;
}

float QueryDistance(float d) {
    if (std::isnan(d) || d < 0) return 0;
    return std::min(d, PhysicsWorld::kMaxQueryDistance);
}

// Where a collider's shape sits in the world: its object's pose moved by the scaled centre.
void ShapePose(const Collider& c, const Vector3& center, Vector3& position, Quaternion& rotation) {
    const Transform& t = c.transform();
    rotation = t.rotation();
    position = t.position() + rotation * (t.lossyScale() * center);
}

// A part's pose in its body's frame. A part on the body's own object is only its scaled centre.
void PartPose(const Collider& part, const Rigidbody& body, const Vector3& bodyPosition, const Quaternion& inverse,
              Vector3& position, Quaternion& rotation, const Vector3& center) {
    if (&part.gameObject() == &body.gameObject()) {
        position = part.transform().lossyScale() * center;
        rotation = Quaternion(1, 0, 0, 0);
        return;
    }
    Vector3 p;
    Quaternion q;
    ShapePose(part, center, p, q);
    position = inverse * (p - bodyPosition);
    rotation = inverse * q;
}

int Depth(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
    return d;
}

}  // namespace

struct PhysicsWorld::QueryFilter {
    uint32_t mask = 0xFFFFFFFFu;
    bool triggers = false;
    // The live layer counts, so a layer change shows in the very next query.
    bool Accepts(const Collider& c) const {
        if (!c.physics_ || c.role_ == Collider::Role::None) return false;
        if (c.role_ == Collider::Role::Trigger && !triggers) return false;
        int layer = c.gameObject().layer();
        return layer >= 0 && layer < 32 && ((mask >> layer) & 1u);
    }
};

// The Bullet world and the glue that teaches it our pair rules and queries.
struct PhysicsWorld::Bullet {
    static Collider* ColliderOf(const btCollisionObject* o, int child) {
        switch (o->getUserIndex()) {
            case kBodyObject: {
                auto* b = static_cast<Rigidbody*>(o->getUserPointer());
                return child >= 0 && child < static_cast<int>(b->parts_.size()) ? b->parts_[child] : nullptr;
            }
            case kStaticObject:
            case kTriggerObject: return static_cast<Collider*>(o->getUserPointer());
            default: return nullptr;
        }
    }
    static Rigidbody* BodyOf(const btCollisionObject* o) {
        switch (o->getUserIndex()) {
            case kBodyObject: return static_cast<Rigidbody*>(o->getUserPointer());
            case kTriggerObject: return static_cast<Collider*>(o->getUserPointer())->body_;
            default: return nullptr;
        }
    }
    static bool IsDynamic(const btCollisionObject* o) {
        return o->getUserIndex() == kBodyObject && !static_cast<Rigidbody*>(o->getUserPointer())->applied_.kinematic;
    }
    // The pair rule, checked at every step: layers (as filter group and mask), different bodies, at
    // least one body, and for solid pairs a dynamic body.
    static bool PairAllowed(const btCollisionObject* a, const btCollisionObject* b) {
        if (a->getUserIndex() == kForeign || b->getUserIndex() == kForeign) return true;
        Rigidbody* ba = BodyOf(a);
        Rigidbody* bb = BodyOf(b);
        if ((!ba && !bb) || ba == bb) return false;
        const btBroadphaseProxy* pa = a->getBroadphaseHandle();
        const btBroadphaseProxy* pb = b->getBroadphaseHandle();
        if (!pa || !pb) return false;
        if (!(pa->m_collisionFilterGroup & pb->m_collisionFilterMask) ||
            !(pb->m_collisionFilterGroup & pa->m_collisionFilterMask))
            return false;
        if (a->getUserIndex() == kTriggerObject || b->getUserIndex() == kTriggerObject) return true;
        return IsDynamic(a) || IsDynamic(b);
    }
    static bool ObjectAccepts(const btCollisionObject* o, const QueryFilter& f) {
        if (o->getUserIndex() == kBodyObject) {
            for (Collider* c : static_cast<Rigidbody*>(o->getUserPointer())->parts_)
                if (f.Accepts(*c)) return true;
            return false;
        }
        Collider* c = ColliderOf(o, -1);
        return c && f.Accepts(*c);
    }

    class Dispatcher : public btCollisionDispatcher {
    public:
        using btCollisionDispatcher::btCollisionDispatcher;
        bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
            return btCollisionDispatcher::needsCollision(a, b) && PairAllowed(a, b);
        }
        bool needsResponse(const btCollisionObject* a, const btCollisionObject* b) override {
            return btCollisionDispatcher::needsResponse(a, b) && PairAllowed(a, b);
        }
    };

    // Keeps pairs that can never report out of the pair cache: static with static, parts of one body.
    struct PairFilter : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
            auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
            if (a->getUserIndex() == kForeign || b->getUserIndex() == kForeign) return true;
            Rigidbody* ba = BodyOf(a);
            Rigidbody* bb = BodyOf(b);
            return (ba || bb) && ba != bb;
        }
    };

    struct FoundHit {
        Collider* collider;
        float fraction;
        Vector3 point;
        Vector3 normal;
    };

    struct RayCollector : btCollisionWorld::RayResultCallback {
        explicit RayCollector(const QueryFilter& f) : filter(f) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return ObjectAccepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            Collider* c = ColliderOf(r.m_collisionObject, child);
            if (c && filter.Accepts(*c)) {
                btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                                 : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
                hits.push_back({c, r.m_hitFraction, Vector3(0), FromBt(n.normalized())});
            }
            return m_closestHitFraction;  // left at 1, so every hit along the ray is reported
        }
        const QueryFilter& filter;
        std::vector<FoundHit> hits;
    };

    struct SweepCollector : btCollisionWorld::ConvexResultCallback {
        explicit SweepCollector(const QueryFilter& f) : filter(f) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return ObjectAccepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            Collider* c = ColliderOf(r.m_hitCollisionObject, child);
            if (c && filter.Accepts(*c)) {
                btVector3 n = normalInWorldSpace
                                  ? r.m_hitNormalLocal
                                  : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
                hits.push_back({c, r.m_hitFraction, FromBt(r.m_hitPointLocal), FromBt(n.normalized())});
            }
            return m_closestHitFraction;  // left at 1, so every hit along the sweep is reported
        }
        const QueryFilter& filter;
        std::vector<FoundHit> hits;
    };

    struct OverlapCollector : btCollisionWorld::ContactResultCallback {
        OverlapCollector(const QueryFilter& f, const btCollisionObject* p) : filter(f), probe(p) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return ObjectAccepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                                 const btCollisionObjectWrapper* w1, int, int index1) override {
            if (cp.getDistance() > 0) return 0;
            bool probeFirst = w0->getCollisionObject() == probe;
            const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
            Collider* c = ColliderOf(other, probeFirst ? index1 : index0);
            if (c && filter.Accepts(*c)) found.push_back(c);
            return 0;
        }
        const QueryFilter& filter;
        const btCollisionObject* probe;
        std::vector<Collider*> found;
    };

    // Declared before the world, so they outlive it.
    PairFilter pairFilter;
    // Shapes that a compound may still point at until the next sync rebuilds it.
    std::vector<std::unique_ptr<btCollisionShape>> retired;
    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
};

// ---------------------------------------------------------------- life

PhysicsWorld::PhysicsWorld(World& world)
    : world_(world), bt_(std::make_unique<Bullet>()), contacts_(std::make_unique<ContactTracker>()) {
    bt_->world.setGravity(ToBt(gravity_));
    // Static geometry is refreshed by the sync when it moves; Bullet refreshes the active objects.
    bt_->world.setForceUpdateAllAabbs(false);
    bt_->broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&bt_->pairFilter);
}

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
    if (c.serial_ == 0) c.serial_ = nextSerial_++;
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
    contacts_->Forget(c.serial_, deliverExits);
}

void PhysicsWorld::AddBody(Rigidbody& b) {
    if (b.physics_) return;
    b.physics_ = this;
    if (b.serial_ == 0) b.serial_ = nextSerial_++;
    auto at = std::upper_bound(bodies_.begin(), bodies_.end(), b.serial_,
                               [](uint64_t s, const Rigidbody* x) { return s < x->serial_; });
    bodies_.insert(at, &b);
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
    b.body_->setInterpolationWorldTransform(Pose(p, q));
    b.writtenPosition_ = p;
    b.writtenRotation_ = q;
    b.body_->setLinearVelocity(ToBt(b.velocity_));
    b.body_->setAngularVelocity(ToBt(b.angularVelocity_));
    b.applied_ = Rigidbody::Applied{};
    b.partsDirty_ = true;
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

void PhysicsWorld::PrepareBody(Rigidbody&) { Sync(); }

Rigidbody* PhysicsWorld::FindBody(const GameObject& object) const {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        auto it = bodyByObject_.find(&t->gameObject());
        if (it != bodyByObject_.end()) return it->second;
    }
    return nullptr;
}

// ---------------------------------------------------------------- sync

void PhysicsWorld::SyncTransforms() { Sync(); }

void PhysicsWorld::PrepareQuery() {
    if (structureDirty_) Sync(true);
    else if (autoSyncTransforms_) Sync(false);
}

void PhysicsWorld::Sync(bool full) {
    if (syncing_) return;
    syncing_ = true;
    uint32_t layerMasks[32];
    for (int a = 0; a < 32; ++a) {
        layerMasks[a] = 0;
        for (int b = 0; b < 32; ++b)
            if (Layers::Collide(a, b)) layerMasks[a] |= 1u << b;
    }
    if (full)
        for (Rigidbody* b : bodies_) SyncBodySettings(*b);
    for (Collider* c : colliders_) SyncCollider(*c, layerMasks, full);
    for (Rigidbody* b : bodies_) SyncBody(*b, layerMasks);
    bt_->retired.clear();
    if (full) structureDirty_ = false;
    syncing_ = false;
}

void PhysicsWorld::SyncBodySettings(Rigidbody& b) {
    Rigidbody::Applied want;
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
    if (reAdd) b.partsDirty_ = true;
    else ApplyMass(b);
}

void PhysicsWorld::SyncCollider(Collider& c, const uint32_t* layerMasks, bool full) {
    Rigidbody* body = full ? FindBody(c.gameObject()) : c.body_;
    Collider::Role want = c.isTrigger_ ? Collider::Role::Trigger : body ? Collider::Role::BodyPart : Collider::Role::Static;
    Vector3 scale = c.transform().lossyScale();
    std::array<float, 4> params = c.ShapeParams();
    bool reshape = !c.shape_ || params != c.builtParams_ || scale != c.builtScale_;
    c.layer_ = c.gameObject().layer();
    if (reshape || want != c.role_ || body != c.body_) {
        Detach(c);
        if (reshape) {
            if (c.shape_) bt_->retired.push_back(std::move(c.shape_));
            c.shape_ = c.MakeShape(scale);
            c.builtParams_ = params;
            c.builtScale_ = scale;
        }
        Attach(c, want, body);
    }
    if (!c.object_) return;
    btBroadphaseProxy* proxy = c.object_->getBroadphaseHandle();
    proxy->m_collisionFilterGroup = static_cast<int>(1u << c.layer_);
    proxy->m_collisionFilterMask = static_cast<int>(layerMasks[c.layer_]);
    Vector3 p;
    Quaternion q;
    ShapePose(c, c.center_, p, q);
    if (p == c.syncedPosition_ && q == c.syncedRotation_) return;
    c.object_->setWorldTransform(Pose(p, q));
    c.object_->setInterpolationWorldTransform(Pose(p, q));
    c.syncedPosition_ = p;
    c.syncedRotation_ = q;
    bt_->world.updateSingleAabb(c.object_.get());
}

void PhysicsWorld::Detach(Collider& c) {
    if (c.object_) {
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

void PhysicsWorld::Attach(Collider& c, Collider::Role role, Rigidbody* body) {
    c.role_ = role;
    c.body_ = body;
    if (role == Collider::Role::BodyPart) {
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
    c.syncedPosition_ = p;
    c.syncedRotation_ = q;
    int layer = std::clamp(c.gameObject().layer(), 0, 31);
    c.layer_ = layer;
    int mask = 0;
    for (int j = 0; j < 32; ++j)
        if (Layers::Collide(layer, j)) mask |= static_cast<int>(1u << j);
    bt_->world.addCollisionObject(object.get(), static_cast<int>(1u << layer), mask);
    // Geometry that rides on a body is awake; static geometry sleeps, so static pairs never run.
    object->forceActivationState(body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    c.object_ = std::move(object);
}

void PhysicsWorld::ApplyMass(Rigidbody& b) {
    btRigidBody& r = *b.body_;
    const Rigidbody::Applied& a = b.applied_;
    if (a.kinematic) {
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
    r.setLinearFactor(factor(a.freezePosition));
    r.setAngularFactor(factor(a.freezeRotation));
    r.setGravity(a.gravity && !a.kinematic ? ToBt(a.worldGravity) : btVector3(0, 0, 0));
    r.setDamping(0, 0);
    r.updateInertiaTensor();
}

void PhysicsWorld::RebuildBody(Rigidbody& b, const uint32_t* layerMasks) {
    if (b.inWorld_) bt_->world.removeRigidBody(b.body_.get());
    b.inWorld_ = false;
    if (b.compound_) bt_->retired.push_back(std::move(b.compound_));
    const Transform& t = b.transform();
    Vector3 bodyPosition = t.position();
    Quaternion inverse = glm::inverse(t.rotation());
    uint32_t group = 0, mask = 0;
    float friction = 0.5f, bounciness = 0.0f;
    if (!b.parts_.empty()) {
        // One surface per body: the slipperiest part decides, so a frictionless capsule slides.
        friction = b.parts_[0]->friction_;
        bounciness = b.parts_[0]->bounciness_;
        for (Collider* part : b.parts_) {
            friction = std::min(friction, part->friction_);
            bounciness = std::max(bounciness, part->bounciness_);
        }
        b.compound_ = std::make_unique<btCompoundShape>(false);  // bodies have few parts: no tree
        for (size_t i = 0; i < b.parts_.size(); ++i) {
            Collider& part = *b.parts_[i];
            PartPose(part, b, bodyPosition, inverse, part.syncedPosition_, part.syncedRotation_, part.center_);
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
        btBroadphaseProxy* proxy = b.body_->getBroadphaseHandle();
        proxy->m_collisionFilterGroup = static_cast<int>(group);
        proxy->m_collisionFilterMask = static_cast<int>(mask);
    }
    // The transform moved since the body last matched it: a script or an agent put it there.
    const Transform& t = b.transform();
    Vector3 p = t.position();
    Quaternion q = t.rotation();
    if (p != b.writtenPosition_ || q != b.writtenRotation_) {
        b.body_->setWorldTransform(Pose(p, q));
        // A kinematic body keeps the pose of the last step, from which Bullet works out its velocity.
        if (!b.applied_.kinematic) b.body_->setInterpolationWorldTransform(Pose(p, q));
        b.body_->updateInertiaTensor();
        b.writtenPosition_ = p;
        b.writtenRotation_ = q;
        moved = true;
    }
    if (moved && b.inWorld_) bt_->world.updateSingleAabb(b.body_.get());
}

// ---------------------------------------------------------------- the step

void PhysicsWorld::OnFixedStep(float dt) {
    if (!(dt > 0)) return;
    for (Rigidbody* b : bodies_) {
        if (!b->movePosition_ && !b->moveRotation_) continue;
        Transform& t = b->transform();
        if (b->movePosition_) t.SetPosition(*b->movePosition_);
        if (b->moveRotation_) t.SetRotation(*b->moveRotation_);
        b->movePosition_.reset();
        b->moveRotation_.reset();
    }
    Sync();
    ApplyForces(dt);
    bt_->world.stepSimulation(dt, 0);  // exactly one step of dt
    ++steps_;
    WriteBack(dt);
    GatherContacts();
}

void PhysicsWorld::ApplyForces(float dt) {
    for (Rigidbody* b : bodies_) {
        btRigidBody& r = *b->body_;
        b->stepStartVelocity_ = FromBt(r.getLinearVelocity());
        if (!b->applied_.kinematic) {
            if (b->pendingForce_ != Vector3(0)) r.applyCentralForce(ToBt(b->pendingForce_));
            if (b->pendingTorque_ != Vector3(0)) r.applyTorque(ToBt(b->pendingTorque_));
            if (b->pendingAngularAcceleration_ != Vector3(0))
                r.setAngularVelocity(r.getAngularVelocity() +
                                     ToBt(b->pendingAngularAcceleration_ * dt) * r.getAngularFactor());
        }
        b->pendingForce_ = Vector3(0);
        b->pendingTorque_ = Vector3(0);
        b->pendingAngularAcceleration_ = Vector3(0);
    }
}

void PhysicsWorld::WriteBack(float dt) {
    std::vector<std::pair<int, Rigidbody*>> order;
    order.reserve(bodies_.size());
    for (Rigidbody* b : bodies_)
        if (b->inWorld_ && !b->applied_.kinematic) order.emplace_back(Depth(b->transform()), b);
    // Parents first: writing a parent moves its children, whose own poses then overwrite theirs.
    std::stable_sort(order.begin(), order.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [depth, b] : order) {
        btRigidBody& r = *b->body_;
        Transform& t = b->transform();
        const btTransform& pose = r.getWorldTransform();
        t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        b->writtenPosition_ = t.position();
        b->writtenRotation_ = t.rotation();
        float linear = std::max(0.0f, 1.0f - b->drag_ * dt);
        float angular = std::max(0.0f, 1.0f - b->angularDrag_ * dt);
        if (linear != 1.0f) r.setLinearVelocity(r.getLinearVelocity() * linear);
        if (angular != 1.0f) r.setAngularVelocity(r.getAngularVelocity() * angular);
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
            Collider* c0 = Bullet::ColliderOf(o0, pt.m_index0);
            Collider* c1 = Bullet::ColliderOf(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            bool trigger = c0->role_ == Collider::Role::Trigger || c1->role_ == Collider::Role::Trigger;
            if (pt.getDistance() > (trigger ? 0.0f : kContactOffset)) continue;
            if (!Layers::Collide(c0->layer_, c1->layer_)) continue;
            bool swap = c1->serial_ < c0->serial_;
            Collider* a = swap ? c1 : c0;
            Collider* b = swap ? c0 : c1;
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
            if (trigger) continue;
            ContactTracker::Touch& t = touches.back();
            Vector3 normal = FromBt(pt.m_normalWorldOnB) * (swap ? -1.0f : 1.0f);  // toward side a
            ContactPoint cp;
            cp.point = FromBt((pt.m_positionWorldOnA + pt.m_positionWorldOnB) * 0.5f);
            cp.normal = normal;
            cp.separation = pt.getDistance();
            t.points.push_back(cp);
            t.impulseOnA += normal * pt.getAppliedImpulse();
        }
    }
    contacts_->Step(std::move(touches));
}

// ---------------------------------------------------------------- queries

PhysicsWorld::QueryFilter PhysicsWorld::MakeFilter(LayerMask mask, QueryTriggers triggers) const {
    QueryFilter f;
    f.mask = mask.value;
    f.triggers = triggers == QueryTriggers::Collide || (triggers == QueryTriggers::UseGlobal && queriesHitTriggers_);
    return f;
}

namespace {
RaycastHit MakeHit(Collider* c, Rigidbody* body, const Vector3& point, const Vector3& normal, float distance) {
    RaycastHit h;
    h.collider = c;
    h.rigidbody = body;
    h.point = point;
    h.normal = normal;
    h.distance = distance;
    return h;
}
}  // namespace

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                 LayerMask mask, QueryTriggers triggers) {
    Vector3 dir;
    float distance = QueryDistance(maxDistance);
    if (!Finite(origin) || !Direction(direction, dir) || distance <= 0) return {};
    PrepareQuery();
    QueryFilter filter = MakeFilter(mask, triggers);
    Bullet::RayCollector cb(filter);
    bt_->world.rayTest(ToBt(origin), ToBt(origin + dir * distance), cb);
    std::stable_sort(cb.hits.begin(), cb.hits.end(), [](const auto& x, const auto& y) {
        return x.fraction != y.fraction ? x.fraction < y.fraction : x.collider->serial_ < y.collider->serial_;
    });
    std::vector<RaycastHit> out;
    out.reserve(cb.hits.size());
    for (auto& h : cb.hits) {
        float d = h.fraction * distance;
        out.push_back(MakeHit(h.collider, h.collider->body_, origin + dir * d, h.normal, d));
    }
    return out;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                LayerMask mask, QueryTriggers triggers) {
    std::vector<RaycastHit> all = RaycastAll(origin, direction, maxDistance, mask, triggers);
    if (all.empty()) return std::nullopt;
    return all.front();
}

std::vector<RaycastHit> PhysicsWorld::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                                    float maxDistance, LayerMask mask, QueryTriggers triggers) {
    Vector3 dir;
    if (!Finite(origin) || !Direction(direction, dir) || !(radius >= 0) || !std::isfinite(radius)) return {};
    float distance = QueryDistance(maxDistance);
    PrepareQuery();
    QueryFilter filter = MakeFilter(mask, triggers);
    btSphereShape sphere(std::max(radius, kMinQueryRadius));

    // Bullet's sweep misses what the sphere already overlaps at its start: an overlap test finds those.
    std::vector<Collider*> start;
    CollectOverlaps(sphere, origin, Quaternion(1, 0, 0, 0), filter, start);
    std::vector<RaycastHit> out;
    for (Collider* c : start) out.push_back(MakeHit(c, c->body_, Vector3(0), -dir, 0));
    if (distance <= 0) return out;

    Bullet::SweepCollector cb(filter);
    btTransform from = Pose(origin, Quaternion(1, 0, 0, 0));
    btTransform to = Pose(origin + dir * distance, Quaternion(1, 0, 0, 0));
    bt_->world.convexSweepTest(&sphere, from, to, cb, 0);
    std::sort(start.begin(), start.end());
    std::vector<Bullet::FoundHit> swept;
    for (auto& h : cb.hits) {
        if (std::binary_search(start.begin(), start.end(), h.collider)) continue;
        auto same = std::find_if(swept.begin(), swept.end(), [&](const auto& s) { return s.collider == h.collider; });
        if (same == swept.end()) swept.push_back(h);
        else if (h.fraction < same->fraction) *same = h;
    }
    std::stable_sort(swept.begin(), swept.end(), [](const auto& x, const auto& y) {
        return x.fraction != y.fraction ? x.fraction < y.fraction : x.collider->serial_ < y.collider->serial_;
    });
    for (auto& h : swept) out.push_back(MakeHit(h.collider, h.collider->body_, h.point, h.normal, h.fraction * distance));
    return out;
}

void PhysicsWorld::CollectOverlaps(btCollisionShape& shape, const Vector3& center, const Quaternion& rotation,
                                   const QueryFilter& filter, std::vector<Collider*>& out) {
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(Pose(center, rotation));
    Bullet::OverlapCollector cb(filter, &probe);
    bt_->world.contactTest(&probe, cb);
    out = std::move(cb.found);
    std::sort(out.begin(), out.end(), [](const Collider* x, const Collider* y) { return x->serial_ < y->serial_; });
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, LayerMask mask,
                                                   QueryTriggers triggers) {
    if (!Finite(center) || !(radius >= 0) || !std::isfinite(radius)) return {};
    PrepareQuery();
    btSphereShape sphere(std::max(radius, kMinQueryRadius));
    std::vector<Collider*> out;
    CollectOverlaps(sphere, center, Quaternion(1, 0, 0, 0), MakeFilter(mask, triggers), out);
    return out;
}

std::vector<Collider*> PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                                const Quaternion& orientation, LayerMask mask, QueryTriggers triggers) {
    if (!Finite(center) || !Finite(halfExtents)) return {};
    PrepareQuery();
    Vector3 half = glm::max(glm::abs(halfExtents), Vector3(kMinQueryRadius));
    btBoxShape box(ToBt(half));
    box.setMargin(std::min(0.04f, 0.5f * std::min({half.x, half.y, half.z})));
    std::vector<Collider*> out;
    CollectOverlaps(box, center, glm::normalize(orientation), MakeFilter(mask, triggers), out);
    return out;
}

}  // namespace engine
