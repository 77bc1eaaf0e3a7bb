// Navigation costs: the crowd's step per agent, next to DetourCrowd driven directly with the same
// agents on the same mesh, and building and querying a level-sized mesh.
#include <benchmark/benchmark.h>

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "engine/navigation/NavCrowd.h"

namespace {

using engine::NavAgentParams;
using engine::NavCrowd;
using engine::NavMesh;
using engine::NavMeshGeometry;
using engine::Quaternion;
using engine::Vector3;

// The w component comes first, so this is the identity rotation.
const Quaternion kNoTurn(1.0f, 0.0f, 0.0f, 0.0f);

// A square of ground with scattered blocks standing on it.
NavMeshGeometry Field(float width, float depth, int obstacles, unsigned seed) {
    // With sizes taken as half extents, a width of 100 gives ground from x = 0 to 100 with its top
    // at y = 0, the height at which the benchmarks pick their points.
    NavMeshGeometry g;
    g.AddBox({width * 0.5f, -0.5f, depth * 0.5f}, {width * 0.5f, 0.5f, depth * 0.5f}, kNoTurn, true);
    // A fixed seed makes the field repeatable within one build, so runs can be compared. The order
    // in which the AddBox arguments draw numbers is left to the compiler.
    std::mt19937 rng(seed);
    // Block centres stay 5 in from each edge, so width and depth must both be at least 10 for the
    // ranges to be valid.
    std::uniform_real_distribution<float> x(5.0f, width - 5.0f), z(5.0f, depth - 5.0f), size(0.5f, 3.0f),
        turn(0.0f, 180.0f);
    for (int i = 0; i < obstacles; ++i) {
        g.AddBox({x(rng), 1.5f, z(rng)}, {size(rng), 1.5f, size(rng)},
                 glm::angleAxis(glm::radians(turn(rng)), Vector3(0, 1, 0)), false);
    }
    return g;
}

// Built on the first call and then shared, so the benchmarks that use it run on one mesh. Callers
// fetch it before their timed loop, which keeps the build out of the results.
const NavMesh& HundredMetreField() {
    static const std::unique_ptr<NavMesh> mesh = NavMesh::Build(Field(100.0f, 100.0f, 12, 3), {}, nullptr);
    return *mesh;
}

void BM_CrowdUpdate(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const NavMesh& mesh = HundredMetreField();
    NavCrowd crowd(mesh, count);
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> coord(2.0f, 98.0f);
    auto randomPoint = [&] { return Vector3(coord(rng), 0.0f, coord(rng)); };
    std::vector<int> ids;
    // A negative id means the point was refused. It is dropped and another is drawn, so the loop
    // ends only with exactly count agents placed.
    while (static_cast<int>(ids.size()) < count) {
        const int id = crowd.AddAgent(randomPoint(), NavAgentParams{});
        if (id < 0) continue;
        crowd.SetDestination(id, randomPoint());
        ids.push_back(id);
    }
    for (auto _ : state) {
        crowd.Update(1.0f / 60.0f);
        // Agents that have arrived get a new destination off the clock. Without this the crowd
        // would gradually come to rest and later iterations would time idle agents.
        state.PauseTiming();
        for (int id : ids)
            if (crowd.HasArrived(id)) crowd.SetDestination(id, randomPoint());
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
    // The inverted rate is time divided by (iterations * agents). If a step with 500 agents takes
    // 1 ms, this reports 2 microseconds per agent, so the two crowd sizes can be compared
    // directly.
    state.counters["per_agent"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}
BENCHMARK(BM_CrowdUpdate)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

// The same agents (same starting points and destinations, same radius, speed, acceleration,
// separation and "good" avoidance) in a dtCrowd with nothing of ours around it.
void BM_RawDtCrowdUpdate(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const NavMesh& mesh = HundredMetreField();
    dtCrowd* crowd = dtAllocCrowd();
    if (!crowd || !crowd->init(count, 2.0f, mesh.DetourMesh())) {
        dtFreeCrowd(crowd);
        state.SkipWithError("dtCrowd could not be set up");
        return;
    }
    // Starts from the values init put in slot 0, changes four of them and stores the result in
    // slot 2. Agents use it only because obstacleAvoidanceType is set to 2 below.
    dtObstacleAvoidanceParams avoid = *crowd->getObstacleAvoidanceParams(0);
    avoid.velBias = 0.5f;
    avoid.adaptiveDivs = 7;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 3;
    crowd->setObstacleAvoidanceParams(2, &avoid);
    const NavAgentParams ours;
    dtCrowdAgentParams params;
    // Zeroing covers the fields not assigned below. queryFilterType stays 0, which matches the
    // getFilter(0) used for the point lookups.
    std::memset(&params, 0, sizeof(params));
    params.radius = ours.radius;
    params.height = ours.height;
    params.maxAcceleration = ours.acceleration;
    params.maxSpeed = ours.speed;
    // Both ranges grow with the radius but have a floor. A radius of 0.5 gives 6 and 15, while one
    // of 0.05 gives the floors, 1 and 5.
    params.collisionQueryRange = std::max(ours.radius * 12.0f, 1.0f);
    params.pathOptimizationRange = std::max(ours.radius * 30.0f, 5.0f);
    params.separationWeight = ours.separationWeight;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                         DT_CROWD_SEPARATION | DT_CROWD_OBSTACLE_AVOIDANCE;
    params.obstacleAvoidanceType = 2;
    const dtNavMeshQuery* query = crowd->getNavMeshQuery();
    const dtQueryFilter* filter = crowd->getFilter(0);
    const float extents[3] = {NavMesh::kDefaultExtents.x, NavMesh::kDefaultExtents.y, NavMesh::kDefaultExtents.z};
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> coord(2.0f, 98.0f);
    auto moveTo = [&](int index) {
        const float point[3] = {coord(rng), 0.0f, coord(rng)};
        dtPolyRef ref = 0;
        float nearest[3];
        // The lookup can succeed and still find no polygon within the extents, leaving ref at 0,
        // so both are checked. On failure the agent keeps the target it had.
        if (dtStatusFailed(query->findNearestPoly(point, extents, filter, &ref, nearest)) || !ref) return false;
        return crowd->requestMoveTarget(index, ref, nearest);
    };
    std::vector<int> agents;
    while (static_cast<int>(agents.size()) < count) {
        const float point[3] = {coord(rng), 0.0f, coord(rng)};
        dtPolyRef ref = 0;
        float nearest[3];
        if (dtStatusFailed(query->findNearestPoly(point, extents, filter, &ref, nearest)) || !ref) continue;
        const int index = crowd->addAgent(nearest, &params);
        if (index < 0) continue;
        moveTo(index);
        agents.push_back(index);
    }
    for (auto _ : state) {
        crowd->update(1.0f / 60.0f, nullptr);
        state.PauseTiming();
        for (int index : agents) {
            const dtCrowdAgent* ag = crowd->getAgent(index);
            // Arrival is judged on the ground plane, within 0.5 of the target. Offsets of 0.3 and
            // 0.3 give 0.18 and a new target; 0.4 and 0.4 give 0.32 and the agent walks on.
            const float dx = ag->targetPos[0] - ag->npos[0], dz = ag->targetPos[2] - ag->npos[2];
            if (dx * dx + dz * dz < 0.25f) moveTo(index);
        }
        state.ResumeTiming();
    }
    dtFreeCrowd(crowd);
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["per_agent"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}
BENCHMARK(BM_RawDtCrowdUpdate)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

// The crowd is never updated here, so only the request itself is timed, together with drawing two
// random numbers.
void BM_SetDestination(benchmark::State& state) {
    const NavMesh& mesh = HundredMetreField();
    NavCrowd crowd(mesh, 1);
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> coord(2.0f, 98.0f);
    const int id = crowd.AddAgent({50, 0, 50}, NavAgentParams{});
    for (auto _ : state) {
        benchmark::DoNotOptimize(crowd.SetDestination(id, {coord(rng), 0.0f, coord(rng)}));
    }
}
BENCHMARK(BM_SetDestination)->Unit(benchmark::kMicrosecond);

void BM_BuildLevelMesh(benchmark::State& state) {
    const NavMeshGeometry level = Field(250.0f, 60.0f, 40, 7);
    int polys = 0;
    // The mesh goes out of scope in each iteration, so the time includes freeing it as well as
    // building it. A polygon count of -1 marks a failed build.
    for (auto _ : state) {
        auto mesh = NavMesh::Build(level, {}, nullptr);
        polys = mesh ? mesh->PolygonCount() : -1;
        benchmark::DoNotOptimize(mesh);
    }
    state.counters["polygons"] = polys;
}
BENCHMARK(BM_BuildLevelMesh)->Unit(benchmark::kMillisecond);

void BM_FindPathAcrossLevel(benchmark::State& state) {
    // Uses the same arguments as BM_BuildLevelMesh, so paths are searched on the level timed
    // there. It is static because the library may call this function several times while settling
    // on an iteration count.
    static const std::unique_ptr<NavMesh> mesh = NavMesh::Build(Field(250.0f, 60.0f, 40, 7), {}, nullptr);
    std::mt19937 rng(9);
    std::uniform_real_distribution<float> z(2.0f, 58.0f);
    for (auto _ : state) {
        // Start and end lie 2 in from the short sides, so each query spans 246 along x, with only
        // z varying.
        benchmark::DoNotOptimize(mesh->FindPath({2.0f, 0.0f, z(rng)}, {248.0f, 0.0f, z(rng)}));
    }
}
BENCHMARK(BM_FindPathAcrossLevel)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
