// The object pool against making and freeing the same object each time, in one run.
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "engine/core/ObjectPool.h"

namespace {

// About the size of a health bar's own state.
struct Payload {
    std::array<float, 24> values{};
    int id = 0;
};

constexpr int kBatch = 20;  // twenty bars out at once, as in a crowd fight

void PoolTakeAndGiveBack(benchmark::State& state) {
    std::vector<Payload*> made;
    engine::ObjectPool<Payload*> pool({[&made] {
                                           made.push_back(new Payload());
                                           return made.back();
                                       },
                                       [](Payload*& p) { p->id = 1; },
                                       [](Payload*& p) { p->id = 0; },
                                       [](Payload*& p) { delete p; }},
                                      false, 5, 50);
    std::array<Payload*, kBatch> out{};
    for (auto _ : state) {
        for (auto& p : out) p = pool.Take();
        benchmark::DoNotOptimize(out.data());
        for (auto* p : out) pool.Release(p);
    }
    pool.Clear();
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(PoolTakeAndGiveBack);

// The raw baseline: the same object made with new and freed with delete each time.
void NewAndDelete(benchmark::State& state) {
    std::array<Payload*, kBatch> out{};
    for (auto _ : state) {
        for (auto& p : out) {
            p = new Payload();
            p->id = 1;
        }
        benchmark::DoNotOptimize(out.data());
        for (auto* p : out) delete p;
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(NewAndDelete);

}  // namespace

BENCHMARK_MAIN();
