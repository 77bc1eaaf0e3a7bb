#pragma once

// The Bullet side of PhysicsWorld, shared by its sources only (life and registration, sync, the
// step and its contacts, queries): what a Bullet object stands for, the pair rules, the query
// collectors and the Bullet world itself.

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using bullet::FromBt;
using bullet::Pose;
using bullet::ToBt;

namespace physics_glue {

// What a Bullet object stands for (its user index); its user pointer is the Rigidbody or Collider.
enum ObjectKind : int { kForeign = 0, kBodyObject = 1, kStaticObject = 2, kTriggerObject = 3 };

inline constexpr float kContactOffset = 0.01f;  // solid colliders this close count as touching
inline constexpr float kMinMass = 1e-4f;
inline constexpr float kMinQueryRadius = 1e-4f;

inline bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Unit direction, or false when there is none to speak of.
inline bool Direction(const Vector3& v, Vector3& out) {
    if (!Finite(v)) return false;
    float len = glm::length(v);
    if (!(len > 1e-6f)) return false;
    out = v / len;
    return true;
}

inline float QueryDistance(float d) {
    if (std::isnan(d) || d < 0) return 0;
    return std::min(d, PhysicsWorld::kMaxQueryDistance);
}

// Where a collider's shape sits in the world: its object's pose moved by the scaled centre.
inline void ShapePose(const Collider& c, const Vector3& center, Vector3& position, Quaternion& rotation) {
    const Transform& t = c.transform();
    rotation = t.rotation();
    position = t.position() + rotation * (t.lossyScale() * center);
}

// A part's pose in its body's frame. A part on the body's own object is only its scaled centre.
inline void PartPose(const Collider& part, const Rigidbody& body, const Vector3& bodyPosition, const Quaternion& inverse,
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

inline int Depth(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
    return d;
}

}  // namespace physics_glue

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
            case physics_glue::kBodyObject: {
                auto* b = static_cast<Rigidbody*>(o->getUserPointer());
                return child >= 0 && child < static_cast<int>(b->parts_.size()) ? b->parts_[child] : nullptr;
            }
            case physics_glue::kStaticObject:
            case physics_glue::kTriggerObject: return static_cast<Collider*>(o->getUserPointer());
            default: return nullptr;
        }
    }
    static Rigidbody* BodyOf(const btCollisionObject* o) {
        switch (o->getUserIndex()) {
            case physics_glue::kBodyObject: return static_cast<Rigidbody*>(o->getUserPointer());
            case physics_glue::kTriggerObject: return static_cast<Collider*>(o->getUserPointer())->body_;
            default: return nullptr;
        }
    }
    static bool IsDynamic(const btCollisionObject* o) {
        return o->getUserIndex() == physics_glue::kBodyObject && !static_cast<Rigidbody*>(o->getUserPointer())->applied_.kinematic;
    }
    // The pair rule, checked at every step: layers (as filter group and mask), different bodies, at
    // least one body, and for solid pairs a dynamic body.
    static bool PairAllowed(const btCollisionObject* a, const btCollisionObject* b) {
        if (a->getUserIndex() == physics_glue::kForeign || b->getUserIndex() == physics_glue::kForeign) return true;
        Rigidbody* ba = BodyOf(a);
        Rigidbody* bb = BodyOf(b);
        if ((!ba && !bb) || ba == bb) return false;
        const btBroadphaseProxy* pa = a->getBroadphaseHandle();
        const btBroadphaseProxy* pb = b->getBroadphaseHandle();
        if (!pa || !pb) return false;
        if (!(pa->m_collisionFilterGroup & pb->m_collisionFilterMask) ||
            !(pb->m_collisionFilterGroup & pa->m_collisionFilterMask))
            return false;
        if (a->getUserIndex() == physics_glue::kTriggerObject || b->getUserIndex() == physics_glue::kTriggerObject) return true;
        return IsDynamic(a) || IsDynamic(b);
    }
    static bool ObjectAccepts(const btCollisionObject* o, const QueryFilter& f) {
        if (o->getUserIndex() == physics_glue::kBodyObject) {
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

    // Keeps pairs that can never report out of the pair cache: layers that do not meet (the filter
    // group and mask), static with static, parts of one body. The cache keeps a pair once it is in,
    // so a change of layer refreshes the object's pairs (RefreshPairs).
    struct PairFilter : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
            auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
            if (a->getUserIndex() == physics_glue::kForeign || b->getUserIndex() == physics_glue::kForeign) return true;
            if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
                !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
                return false;
            Rigidbody* ba = BodyOf(a);
            Rigidbody* bb = BodyOf(b);
            return (ba || bb) && ba != bb;
        }
    };

    // Sets an object's filter group and mask; when they change, drops the pairs the filter now
    // refuses and adds those it now accepts among the objects its box overlaps.
    void SetFilter(btCollisionObject& o, int group, int mask) {
        btBroadphaseProxy* proxy = o.getBroadphaseHandle();
        if (!proxy || (proxy->m_collisionFilterGroup == group && proxy->m_collisionFilterMask == mask)) return;
        proxy->m_collisionFilterGroup = group;
        proxy->m_collisionFilterMask = mask;
        btOverlappingPairCache* cache = broadphase.getOverlappingPairCache();
        btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
        std::vector<std::pair<btBroadphaseProxy*, btBroadphaseProxy*>> refused;
        for (int i = 0; i < pairs.size(); ++i) {
            btBroadphasePair& p = pairs[i];
            if ((p.m_pProxy0 == proxy || p.m_pProxy1 == proxy) && !pairFilter.needBroadphaseCollision(p.m_pProxy0, p.m_pProxy1))
                refused.emplace_back(p.m_pProxy0, p.m_pProxy1);
        }
        for (auto& [p0, p1] : refused) cache->removeOverlappingPair(p0, p1, &dispatcher);
        struct Adder : btBroadphaseAabbCallback {
            btOverlappingPairCache* cache;
            btBroadphaseProxy* self;
            bool process(const btBroadphaseProxy* other) override {
                // addOverlappingPair asks the filter, and keeps a pair already there.
                if (other != self) cache->addOverlappingPair(self, const_cast<btBroadphaseProxy*>(other));
                return true;
            }
        } adder;
        adder.cache = cache;
        adder.self = proxy;
        broadphase.aabbTest(proxy->m_aabbMin, proxy->m_aabbMax, adder);
    }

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

}  // namespace engine
