#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/WorldSystem.h"
#include "engine/math/MathTypes.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class ContactTracker;
class GameObject;
class Rigidbody;
class World;

// Whether a query reports trigger colliders. UseGlobal follows the world's queriesHitTriggers.
enum class QueryTriggers { UseGlobal, Ignore, Collide };

// The physics of one world, on Bullet. At every fixed step (after every FixedUpdate) it brings
// into Bullet whatever scripts and agents moved, steps Bullet by exactly the fixed step, writes
// the bodies' poses back to their transforms, applies drag, then delivers trigger and collision
// enter/stay/exit to the scripts on both objects (and on the object of each side's body).
//
// Which pairs report: a pair whose layers collide, of two colliders on different bodies, where at
// least one side has a body; a solid pair (no trigger) needs a dynamic (non-kinematic) body on one
// side. Disabling, deactivating or destroying a collider raises the exits of its pairs at once.
// Callbacks go to enabled scripts only.
//
// Queries see every enabled collider from its creation; by default each query first brings
// moved transforms and changed sizes into Bullet (autoSyncTransforms). A collider moved under
// another body by SetParent changes body at the next step. A ray that starts inside a collider
// does not report it. Results come in a deterministic order.
class PhysicsWorld final : public WorldSystem {
public:
    // Stands in for an unlimited query distance.
    static constexpr float kMaxQueryDistance = 100000.0f;

    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void OnFixedStep(float dt) override;

    Vector3 gravity() const { return gravity_; }
    void SetGravity(const Vector3& g) { gravity_ = g; }
    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }
    bool autoSyncTransforms() const { return autoSyncTransforms_; }
    void SetAutoSyncTransforms(bool sync) { autoSyncTransforms_ = sync; }
    // Brings every collider's and body's current transform, shape and settings into Bullet.
    void SyncTransforms();

    // ---- queries
    std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction,
                                      float maxDistance = kMaxQueryDistance, LayerMask mask = LayerMask::Everything(),
                                      QueryTriggers triggers = QueryTriggers::UseGlobal);
    // Every collider the ray meets, nearest first.
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                       float maxDistance = kMaxQueryDistance, LayerMask mask = LayerMask::Everything(),
                                       QueryTriggers triggers = QueryTriggers::UseGlobal);
    // Every collider a sphere meets moving from `origin` along `direction`: first those that
    // already overlap it at the start (distance 0, point zero), then the rest nearest first.
    std::vector<RaycastHit> SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                          float maxDistance = kMaxQueryDistance,
                                          LayerMask mask = LayerMask::Everything(),
                                          QueryTriggers triggers = QueryTriggers::UseGlobal);
    // Colliders touching or inside the sphere, in creation order.
    std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, LayerMask mask = LayerMask::Everything(),
                                         QueryTriggers triggers = QueryTriggers::UseGlobal);
    std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                      const Quaternion& orientation = Quaternion(1, 0, 0, 0),
                                      LayerMask mask = LayerMask::Everything(),
                                      QueryTriggers triggers = QueryTriggers::UseGlobal);

    // ---- for tests and tools
    size_t colliderCount() const { return colliders_.size(); }
    size_t bodyCount() const { return bodies_.size(); }
    size_t contactPairCount() const;
    uint64_t stepCount() const { return steps_; }

private:
    friend class Collider;
    friend class Rigidbody;
    struct Bullet;
    struct QueryFilter;

    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c, bool deliverExits);
    void AddBody(Rigidbody& b);
    void RemoveBody(Rigidbody& b);
    // Brings a body up to date before something that reads its mass properties.
    void PrepareBody(Rigidbody& b);

    void PrepareQuery();
    // A full sync also works out which body each collider belongs to and applies body settings;
    // the light one, enough for queries between steps, keeps those and follows poses and sizes.
    void Sync(bool full = true);
    void SyncBodySettings(Rigidbody& b);
    void SyncCollider(Collider& c, const uint32_t* layerMasks, bool full);
    void SyncBody(Rigidbody& b, const uint32_t* layerMasks);
    void Detach(Collider& c);
    void Attach(Collider& c, Collider::Role role, Rigidbody* body);
    void RebuildBody(Rigidbody& b, const uint32_t* layerMasks);
    void ApplyMass(Rigidbody& b);
    void ApplyForces(float dt);
    void WriteBack(float dt);
    void GatherContacts();
    Rigidbody* FindBody(const GameObject& object) const;
    QueryFilter MakeFilter(LayerMask mask, QueryTriggers triggers) const;
    void CollectOverlaps(btCollisionShape& shape, const Vector3& center, const Quaternion& rotation,
                         const QueryFilter& filter, std::vector<Collider*>& out);

    World& world_;
    std::unique_ptr<Bullet> bt_;
    std::unique_ptr<ContactTracker> contacts_;
    std::vector<Collider*> colliders_;  // by serial
    std::vector<Rigidbody*> bodies_;    // by serial
    std::unordered_map<const GameObject*, Rigidbody*> bodyByObject_;  // look-ups only, never walked
    uint64_t nextSerial_ = 1;
    uint64_t steps_ = 0;
    Vector3 gravity_{0, -9.81f, 0};
    bool queriesHitTriggers_ = false;
    bool autoSyncTransforms_ = true;
    bool syncing_ = false;
    bool structureDirty_ = false;  // colliders or bodies came or went since the last sync
};

}  // namespace engine
