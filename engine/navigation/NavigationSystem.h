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
// static colliders when first needed after a scene load (or from given geometry), and agents move
// their transforms in the navigation stage of the frame.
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
    void Join(NavMeshAgent& agent);

    World& world_;
    NavMeshSettings settings_;
    std::unique_ptr<NavMesh> mesh_;
    std::unique_ptr<NavCrowd> crowd_;
    std::vector<NavMeshAgent*> agents_;
    bool dirty_ = true;
    bool building_ = false;
};

}  // namespace engine
