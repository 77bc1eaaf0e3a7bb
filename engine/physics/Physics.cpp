/*
 * Forwards static calls to the PhysicsWorld of whichever world is current, so callers need no
 * world at hand. Current looks it up afresh on every call and nothing is cached here, so a change
 * of world takes effect with the next call. Without a current world, queries return empty results,
 * getters return fixed defaults and setters do nothing.
 */
#include "engine/physics/Physics.h"

#include "engine/core/World.h"

namespace engine {

PhysicsWorld* Physics::Current() {
    World* w = World::Current();
    return w ? &w->GetSystem<PhysicsWorld>() : nullptr;
}

std::optional<RaycastHit> Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                           LayerMask mask, QueryTriggers triggers) {
    PhysicsWorld* p = Current();
    return p ? p->Raycast(origin, direction, maxDistance, mask, triggers) : std::nullopt;
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            LayerMask mask, QueryTriggers triggers) {
    PhysicsWorld* p = Current();
    return p ? p->RaycastAll(origin, direction, maxDistance, mask, triggers) : std::vector<RaycastHit>{};
}

std::vector<RaycastHit> Physics::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                               float maxDistance, LayerMask mask, QueryTriggers triggers) {
    PhysicsWorld* p = Current();
    return p ? p->SphereCastAll(origin, radius, direction, maxDistance, mask, triggers) : std::vector<RaycastHit>{};
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, LayerMask mask,
                                              QueryTriggers triggers) {
    PhysicsWorld* p = Current();
    return p ? p->OverlapSphere(center, radius, mask, triggers) : std::vector<Collider*>{};
}

std::vector<Collider*> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation, LayerMask mask, QueryTriggers triggers) {
    PhysicsWorld* p = Current();
    return p ? p->OverlapBox(center, halfExtents, orientation, mask, triggers) : std::vector<Collider*>{};
}

// The fallback equals the value gravity_ starts with in PhysicsWorld, so the two have to change
// together.
Vector3 Physics::gravity() {
    PhysicsWorld* p = Current();
    return p ? p->gravity() : Vector3(0, -9.81f, 0);
}

// Without a current world the value is dropped, not kept for a world made later.
void Physics::SetGravity(const Vector3& g) {
    if (PhysicsWorld* p = Current()) p->SetGravity(g);
}

bool Physics::queriesHitTriggers() {
    PhysicsWorld* p = Current();
    return p && p->queriesHitTriggers();
}

void Physics::SetQueriesHitTriggers(bool hit) {
    if (PhysicsWorld* p = Current()) p->SetQueriesHitTriggers(hit);
}

// Needed by hand after moving transforms once autoSyncTransforms is off; while it is on, queries
// sync by themselves.
void Physics::SyncTransforms() {
    if (PhysicsWorld* p = Current()) p->SyncTransforms();
}

}  // namespace engine
