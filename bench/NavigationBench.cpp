// Navigation costs: the crowd's step per agent, and building and querying a level-sized mesh.
#include <benchmark/benchmark.h>

#include <random>

#include "engine/navigation/NavCrowd.h"

namespace {

using engine::NavAgentParams;
using engine::NavCrowd;
using engine::NavMesh;
using engine::NavMeshGeometry;
using engine::Quaternion;
using engine::Vector3;

const Quaternion kNoTurn(1.0f, 0.0f, 0.0f, 0.0f);

// A square of ground with scattered blocks standing on it.
NavMeshGeometry Field(float width, float depth, int obstacles, unsigned seed) {
    NavMeshGeometry g;
    g.AddBox({width * 0.5f, -0.5f, depth * 0.5f}, {width * 0.5f, 0.5f, depth * 0.5f}, kNoTurn, true);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> x(5.0f, width - 5.0f), z(5.0f, depth - 5.0f), size(0.5f, 3.0f),
        turn(0.0f, 180.0f);
    for (int i = 0; i < obstacles; ++i) {
        g.AddBox({x(rng), 1.5f, z(rng)}, {size(rng), 1.5f, size(rng)},
                 glm::angleAxis(glm::radians(turn(rng)), Vector3(0, 1, 0)), false);
    }
    return g;
}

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
    while (static_cast<int>(ids.size()) < count) {
        const int id = crowd.AddAgent(randomPoint(), NavAgentParams{});
        if (id < 0) continue;
        crowd.SetDestination(id, randomPoint());
        ids.push_back(id);
    }
    for (auto _ : state) {
        crowd.Update(1.0f / 60.0f);
        state.PauseTiming();
        for (int id : ids)
            if (crowd.HasArrived(id)) crowd.SetDestination(id, randomPoint());
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["per_agent"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}
BENCHMARK(BM_CrowdUpdate)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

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
    for (auto _ : state) {
        auto mesh = NavMesh::Build(level, {}, nullptr);
        polys = mesh ? mesh->PolygonCount() : -1;
        benchmark::DoNotOptimize(mesh);
    }
    state.counters["polygons"] = polys;
}
BENCHMARK(BM_BuildLevelMesh)->Unit(benchmark::kMillisecond);

void BM_FindPathAcrossLevel(benchmark::State& state) {
    static const std::unique_ptr<NavMesh> mesh = NavMesh::Build(Field(250.0f, 60.0f, 40, 7), {}, nullptr);
    std::mt19937 rng(9);
    std::uniform_real_distribution<float> z(2.0f, 58.0f);
    for (auto _ : state) {
        benchmark::DoNotOptimize(mesh->FindPath({2.0f, 0.0f, z(rng)}, {248.0f, 0.0f, z(rng)}));
    }
}
BENCHMARK(BM_FindPathAcrossLevel)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
