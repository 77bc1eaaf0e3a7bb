#pragma once

#include "engine/navigation/NavMeshGeometry.h"

namespace engine {

class World;

// Gathers the scene's static colliders for the navigation mesh: boxes on the walkable layer
// ("Ground") are ground, every other static solid collider is an obstacle cut out of the mesh.
class SceneNavGeometry {
public:
    static NavMeshGeometry Collect(World& world);
    static constexpr const char* kWalkableLayer = "Ground";
};

}  // namespace engine
