// PhysicsWorld: queries.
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

// ---------------------------------------------------------------- queries

PhysicsWorld::QueryFilter PhysicsWorld::MakeFilter(LayerMask mask, QueryTriggers triggers) const {
    // Resolves the trigger setting once per query: UseGlobal defers to queriesHitTriggers_,
    // Collide lets triggers in whatever that flag says, and any other value leaves them out.
    QueryFilter f;
    f.mask = mask.value;
    f.triggers = triggers == QueryTriggers::Collide || (triggers == QueryTriggers::UseGlobal && queriesHitTriggers_);
    return f;
}

namespace {
// The body may be null: a collider that belongs to no rigidbody has a null body_, and callers get
// that null in the hit.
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

// Returns hits nearest first, with equal fractions ordered by collider serial so that ties come
// out the same way on each call. Raycast depends on this order. Bad input gives an empty list.
std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                 LayerMask mask, QueryTriggers triggers) {
    Vector3 dir;
    float distance = QueryDistance(maxDistance);
    if (!Finite(origin) || !Direction(direction, dir) || distance <= 0) return {};
    // Must come before the ray test: it brings pending scene changes into Bullet, and the test
    // only sees what is there.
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
        // The fraction runs from 0 to 1 along the tested segment, so a fraction of 0.25 over a
        // distance of 20 gives d = 5, and the hit point is rebuilt from that.
        float d = h.fraction * distance;
        out.push_back(MakeHit(h.collider, h.collider->body_, origin + dir * d, h.normal, d));
    }
    return out;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                LayerMask mask, QueryTriggers triggers) {
    // Does the full work of RaycastAll and keeps the first entry, so among equally near colliders
    // the lowest serial wins.
    std::vector<RaycastHit> all = RaycastAll(origin, direction, maxDistance, mask, triggers);
    if (all.empty()) return std::nullopt;
    return all.front();
}

std::vector<RaycastHit> PhysicsWorld::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                                    float maxDistance, LayerMask mask, QueryTriggers triggers) {
    Vector3 dir;
    // Writing !(radius >= 0) rejects NaN as well as negative values. The distance is not tested
    // here, because a cast of zero length still reports what the sphere overlaps at its start.
    if (!Finite(origin) || !Direction(direction, dir) || !(radius >= 0) || !std::isfinite(radius)) return {};
    float distance = QueryDistance(maxDistance);
    PrepareQuery();
    QueryFilter filter = MakeFilter(mask, triggers);
    btSphereShape sphere(std::max(radius, kMinQueryRadius));

    // Bullet's sweep misses what the sphere already overlaps at its start: an overlap test finds those.
    std::vector<Collider*> start;
    CollectOverlaps(sphere, origin, Quaternion(1, 0, 0, 0), filter, start);
    std::vector<RaycastHit> out;
    // Start overlaps have no sweep contact, so they carry fixed values: distance 0, a zero point
    // and a normal facing back along the cast. The point is not a place on the collider.
    for (Collider* c : start) out.push_back(MakeHit(c, c->body_, Vector3(0), -dir, 0));
    if (distance <= 0) return out;

    Bullet::SweepCollector cb(filter);
    btTransform from = Pose(origin, Quaternion(1, 0, 0, 0));
    btTransform to = Pose(origin + dir * distance, Quaternion(1, 0, 0, 0));
    bt_->world.convexSweepTest(&sphere, from, to, cb, 0);
    // CollectOverlaps returned these by serial; the binary search below needs them by pointer. The
    // hits in out are already made, so their order does not change.
    std::sort(start.begin(), start.end());
    std::vector<Bullet::FoundHit> swept;
    for (auto& h : cb.hits) {
        if (std::binary_search(start.begin(), start.end(), h.collider)) continue;
        // One entry per collider, the earliest: hits at fractions 0.6 and then 0.4 on the same
        // collider leave 0.4.
        auto same = std::find_if(swept.begin(), swept.end(), [&](const auto& s) { return s.collider == h.collider; });
        if (same == swept.end()) swept.push_back(h);
        else if (h.fraction < same->fraction) *same = h;
    }
    std::stable_sort(swept.begin(), swept.end(), [](const auto& x, const auto& y) {
        return x.fraction != y.fraction ? x.fraction < y.fraction : x.collider->serial_ < y.collider->serial_;
    });
    // Appended after the start overlaps, which are all at distance 0, so the whole list stays
    // nearest first.
    for (auto& h : swept) out.push_back(MakeHit(h.collider, h.collider->body_, h.point, h.normal, h.fraction * distance));
    return out;
}

// Tests a temporary object that is never added to the world, and replaces the contents of out
// instead of adding to them. The shape only has to outlive the call.
void PhysicsWorld::CollectOverlaps(btCollisionShape& shape, const Vector3& center, const Quaternion& rotation,
                                   const QueryFilter& filter, std::vector<Collider*>& out) {
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(Pose(center, rotation));
    Bullet::OverlapCollector cb(filter, &probe);
    bt_->world.contactTest(&probe, cb);
    out = std::move(cb.found);
    // One collider can be reported for several contact points. Sorting by serial puts its copies
    // side by side, which unique needs, and gives callers a stable order.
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
    // Negative half extents count as positive, and a flat or zero side is raised to the minimum so
    // the box keeps some thickness.
    Vector3 half = glm::max(glm::abs(halfExtents), Vector3(kMinQueryRadius));
    btBoxShape box(ToBt(half));
    // The margin must stay well inside a thin box: a smallest half extent of 1 gives 0.04, while
    // 0.06 gives 0.03.
    box.setMargin(std::min(0.04f, 0.5f * std::min({half.x, half.y, half.z})));
    std::vector<Collider*> out;
    CollectOverlaps(box, center, glm::normalize(orientation), MakeFilter(mask, triggers), out);
    return out;
}

}  // namespace engine
