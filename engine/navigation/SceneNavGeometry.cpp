/*
 * Turns the world's enabled, solid, bodiless colliders into boxes for the mesh builder, and
 * installs itself as the navigation system's collector at program start.
 */
#include "engine/navigation/SceneNavGeometry.h"

#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

NavMeshGeometry SceneNavGeometry::Collect(World& world) {
    NavMeshGeometry g;
    const int ground = Layers::NameToLayer(kWalkableLayer);
    for (Collider* c : world.FindObjectsOfType<Collider>()) {
        // Anything under an enabled Rigidbody can move, so it is left out of the static mesh.
        if (!c->enabled() || c->isTrigger() || c->attachedRigidbody()) continue;
        // A negative layer index makes nothing walkable.
        const bool walkable = ground >= 0 && c->gameObject().layer() == ground;
        const Transform& t = c->transform();
        if (auto* box = dynamic_cast<BoxCollider*>(c)) {
            Vector3 half = box->size() * glm::abs(t.lossyScale()) * 0.5f;
            g.AddBox(t.TransformPoint(box->center()), half, t.rotation(), walkable);
        } else {
            Bounds b = c->bounds();
            // The bounds already account for the collider's rotation, so the box is added with the
            // identity rotation.
            g.AddBox(b.center, b.extents, Quaternion(1, 0, 0, 0), walkable);
        }
    }
    return g;
}

namespace {
[[maybe_unused]] const bool installed = (NavigationSystem::SetSceneGeometryCollector(SceneNavGeometry::Collect), true);
}  // namespace

}  // namespace engine
