#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/navigation/NavCrowd.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshGeometry.h"
#include "engine/navigation/NavMeshSettings.h"

namespace engine {

class NavMeshAgent;
class World;

// The world's navigation mesh and the crowd its agents walk in. The mesh is built from the scene's
// static colliders as the scene loads (or when first needed, or from given geometry), and agents
// move their transforms in the navigation stage of the frame. Meshes built from a scene's colliders
// are kept for the rest of the program, a few at a time: loading the same scene content again
// (another run, the next try of a level) finds its mesh instead of building it.
class NavigationSystem : public WorldSystem {
public:
    using GeometryCollector = std::function<NavMeshGeometry(World&)>;

    explicit NavigationSystem(World& world);
    ~NavigationSystem() override;

    int order() const override { return 10; }
    void OnAdvance(float dt) override;

    NavMeshSettings& settings() { return settings_; }
    // Builds the mesh now from `geometry`; every enabled agent rejoins the crowd where it stands.
    bool Build(const NavMeshGeometry& geometry, std::string* error = nullptr);
    // The next use rebuilds the mesh from the scene (after a scene load).
    void MarkDirty() { dirty_ = true; }
    // Builds the scene's mesh now if it is out of date, so that the first frame after a load does
    // not pay for it.
    void Prepare();
    // How scene geometry is gathered; the physics layer provides the usual collector.
    static void SetSceneGeometryCollector(GeometryCollector collector);

    NavMesh* mesh();
    NavCrowd* crowd();

    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);
    // Adds a registered agent that is not in the crowd yet, where its transform stands.
    void Rejoin(NavMeshAgent& agent) { Join(agent); }

private:
    void EnsureMesh();
    // The kept mesh of the same colliders and settings, else a new one (kept in its turn).
    bool BuildFromScene(NavMeshGeometry geometry);
    // Puts `mesh` in place with a fresh crowd; every enabled agent rejoins where it stands.
    void Use(std::shared_ptr<NavMesh> mesh);
    void Join(NavMeshAgent& agent);

    World& world_;
    NavMeshSettings settings_;
    std::shared_ptr<NavMesh> mesh_;  // may be shared with the kept meshes
    std::unique_ptr<NavCrowd> crowd_;
    std::vector<NavMeshAgent*> agents_;
    bool dirty_ = true;
    bool building_ = false;
};

}  // namespace engine
