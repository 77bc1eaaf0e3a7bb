/*
 * Gives static access to the current world's PhysicsWorld, so a caller can query or set physics
 * without holding a World. The defaults for distance, mask and triggers repeat those of
 * PhysicsWorld's methods, so a short call means the same through either class. Settings belong to
 * the world that is current when they are set and don't carry over to another.
 */
#pragma once

#include <optional>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

// Queries and settings of the current world's physics (World::Current()). With no current world
// the queries find nothing.
class Physics {
public:
    static std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction,
                                             float maxDistance = PhysicsWorld::kMaxQueryDistance,
                                             LayerMask mask = LayerMask::Everything(),
                                             QueryTriggers triggers = QueryTriggers::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = PhysicsWorld::kMaxQueryDistance,
                                              LayerMask mask = LayerMask::Everything(),
                                              QueryTriggers triggers = QueryTriggers::UseGlobal);
    // Check for distance 0 before using a hit's point: a collider overlapping at the start reports
    // point zero, which isn't a place on it.
    static std::vector<RaycastHit> SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                                 float maxDistance = PhysicsWorld::kMaxQueryDistance,
                                                 LayerMask mask = LayerMask::Everything(),
                                                 QueryTriggers triggers = QueryTriggers::UseGlobal);
    static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius,
                                                LayerMask mask = LayerMask::Everything(),
                                                QueryTriggers triggers = QueryTriggers::UseGlobal);
    // Takes half sizes: a box of 2 by 4 by 6 is asked for with (1, 2, 3). The default orientation
    // is no rotation, w first.
    static std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                             const Quaternion& orientation = Quaternion(1, 0, 0, 0),
                                             LayerMask mask = LayerMask::Everything(),
                                             QueryTriggers triggers = QueryTriggers::UseGlobal);

    static Vector3 gravity();
    static void SetGravity(const Vector3& g);
    // Whether queries asked with QueryTriggers::UseGlobal report triggers (off by default).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
    static void SyncTransforms();

private:
    // Null when no world is current, so callers check first.
    static PhysicsWorld* Current();
};

}  // namespace engine
