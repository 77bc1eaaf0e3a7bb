/*
 * Owns one world's navigation mesh and crowd, and builds them lazily. A request for the mesh, or a
 * frame step with agents present, passes through EnsureMesh, which collects scene geometry and
 * either reuses a kept mesh or builds one. Both routes end in Use, which swaps the mesh, makes a
 * new crowd and joins the registered agents again. The collector and the kept meshes are static,
 * so they are shared by all worlds, while the dirty flag belongs to one system.
 */
#include "engine/navigation/NavigationSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"

namespace engine {

namespace {
// A local static is created on the first call, so another source file can install its collector
// during static initialisation, whatever order the files initialise in.
NavigationSystem::GeometryCollector& Collector() {
    static NavigationSystem::GeometryCollector collector;
    return collector;
}

// Meshes built from scene colliders, newest last, with what they were built from.
struct KeptMesh {
    // Geometry and settings together are the lookup key, so both are stored in full next to the
    // mesh.
    NavMeshGeometry geometry;
    NavMeshSettings settings;
    std::shared_ptr<NavMesh> mesh;
};
constexpr size_t kKeptMeshes = 4;

std::vector<KeptMesh>& KeptMeshes() {
    static std::vector<KeptMesh> kept;
    return kept;
}

// Compares floats exactly: the slightest change counts as different and leads to a new build. A
// setting added to NavMeshSettings must be added here too, or a mesh built with another value of
// it would be reused.
bool SameSettings(const NavMeshSettings& a, const NavMeshSettings& b) {
    return a.agentRadius == b.agentRadius && a.agentHeight == b.agentHeight && a.agentMaxClimb == b.agentMaxClimb &&
           a.agentMaxSlope == b.agentMaxSlope && a.cellSize == b.cellSize && a.cellHeight == b.cellHeight &&
           a.detailSampleDistance == b.detailSampleDistance && a.detailSampleMaxError == b.detailSampleMaxError &&
           a.maxEdgeLength == b.maxEdgeLength && a.maxSimplificationError == b.maxSimplificationError &&
           a.minRegionArea == b.minRegionArea && a.mergeRegionArea == b.mergeRegionArea && a.tileSize == b.tileSize;
}

// Compares content in order, so the same colliders gathered in another order do not match. The
// array and count checks come first because the loops below index both sides by the counts of `a`.
bool SameGeometry(const NavMeshGeometry& a, const NavMeshGeometry& b) {
    if (a.Vertices() != b.Vertices() || a.Indices() != b.Indices() || a.Shapes().size() != b.Shapes().size())
        return false;
    for (int t = 0; t < a.TriangleCount(); ++t)
        if (a.IsWalkable(t) != b.IsWalkable(t)) return false;
    for (size_t i = 0; i < a.Shapes().size(); ++i) {
        const auto& x = a.Shapes()[i];
        const auto& y = b.Shapes()[i];
        if (x.firstTriangle != y.firstTriangle || x.triangleCount != y.triangleCount || x.solid != y.solid) return false;
    }
    return true;
}
}  // namespace

NavigationSystem::NavigationSystem(World& world) : world_(world) {}

// Crowd ids mean nothing once the crowd is gone, so agents still registered are set back to -1.
NavigationSystem::~NavigationSystem() {
    for (NavMeshAgent* a : agents_) a->SetCrowdId(-1);
}

void NavigationSystem::SetSceneGeometryCollector(GeometryCollector collector) { Collector() = std::move(collector); }

// On failure the present mesh, crowd and dirty flag stay as they were; the reason is logged and
// also copied out if the caller asked for it.
bool NavigationSystem::Build(const NavMeshGeometry& geometry, std::string* error) {
    std::string why;
    std::shared_ptr<NavMesh> mesh = NavMesh::Build(geometry, settings_, &why);
    if (!mesh) {
        Log::Error("navigation mesh: " + why);
        if (error) *error = why;
        return false;
    }
    Use(std::move(mesh));
    return true;
}

bool NavigationSystem::BuildFromScene(NavMeshGeometry geometry) {
    std::vector<KeptMesh>& kept = KeptMeshes();
    for (size_t i = 0; i < kept.size(); ++i) {
        if (!SameSettings(kept[i].settings, settings_) || !SameGeometry(kept[i].geometry, geometry)) continue;
        // Take the pointer before rotating, since afterwards index i holds another entry.
        std::shared_ptr<NavMesh> mesh = kept[i].mesh;
        // Moves the hit to the end as the newest: with A, B, C, D and a hit on B, the order
        // becomes A, C, D, B, and A is the next to be dropped.
        std::rotate(kept.begin() + static_cast<std::ptrdiff_t>(i), kept.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                    kept.end());
        Use(std::move(mesh));
        return true;
    }
    if (!Build(geometry)) return false;
    if (kept.size() >= kKeptMeshes) kept.erase(kept.begin());
    // Build has already put the new mesh in mesh_, so the kept entry shares ownership with it.
    // Dropping the entry later leaves a mesh that is still in use alive.
    kept.push_back({std::move(geometry), settings_, mesh_});
    return true;
}

// The order matters: ids of the old crowd are cleared, then that crowd goes before the mesh it was
// made on is released, and agents join after the new crowd exists.
void NavigationSystem::Use(std::shared_ptr<NavMesh> mesh) {
    for (NavMeshAgent* a : agents_) a->SetCrowdId(-1);
    crowd_.reset();
    mesh_ = std::move(mesh);
    // Room for every agent of the scene from the start; a crowd that outgrows it grows.
    crowd_ = std::make_unique<NavCrowd>(*mesh_, std::max(NavCrowd::kDefaultCapacity, static_cast<int>(agents_.size())));
    dirty_ = false;
    for (NavMeshAgent* a : agents_) Join(*a);
}

void NavigationSystem::EnsureMesh() {
    if (!dirty_ || building_) return;
    auto& collect = Collector();
    if (!collect) return;
    // Collecting geometry may run code that asks for the mesh; the flag makes such a nested call
    // return instead of building again.
    building_ = true;
    BuildFromScene(collect(world_));
    building_ = false;
    // Cleared even when the build failed, so a scene that yields no mesh is not tried again each
    // frame, but after the next MarkDirty.
    dirty_ = false;
}

void NavigationSystem::Prepare() { EnsureMesh(); }

NavMesh* NavigationSystem::mesh() {
    EnsureMesh();
    return mesh_.get();
}

NavCrowd* NavigationSystem::crowd() {
    EnsureMesh();
    return crowd_.get();
}

// Without a crowd this does nothing; Use joins the agent later from the list. The crowd position
// is the transform lowered by baseOffset: a transform at height 1.5 with an offset of 0.5 joins at
// 1.0.
void NavigationSystem::Join(NavMeshAgent& agent) {
    if (!crowd_) return;
    NavAgentParams p;
    p.radius = agent.radius;
    p.height = agent.height;
    p.speed = agent.speed;
    p.acceleration = agent.acceleration;
    p.stoppingDistance = agent.stoppingDistance;
    p.autoBraking = agent.autoBraking;
    Vector3 at = agent.transform().position() - Vector3(0, agent.baseOffset, 0);
    agent.SetCrowdId(crowd_->AddAgent(at, p));
}

void NavigationSystem::Register(NavMeshAgent& agent) {
    if (std::find(agents_.begin(), agents_.end(), &agent) != agents_.end()) return;
    agents_.push_back(&agent);
    // While a scene wakes, its colliders may not all be there yet: the mesh is built on first use.
    if (!dirty_ && agent.crowdId() < 0) Join(agent);
}

void NavigationSystem::Unregister(NavMeshAgent& agent) {
    std::erase(agents_, &agent);
    // The crowd needs the id, so remove the agent before resetting it.
    if (crowd_ && agent.crowdId() >= 0) crowd_->RemoveAgent(agent.crowdId());
    agent.SetCrowdId(-1);
}

void NavigationSystem::OnAdvance(float dt) {
    // A world with no agents does not build a mesh from here.
    if (!agents_.empty()) EnsureMesh();
    if (!crowd_ || dt <= 0) return;
    crowd_->Update(dt);
    // An agent's transform may be destroyed by nothing here; the list holds only enabled agents.
    for (size_t i = 0; i < agents_.size(); ++i) agents_[i]->SyncTransform(dt);
}

}  // namespace engine
