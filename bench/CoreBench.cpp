// Cost of the frame's hot paths: the per-frame Update dispatch and resuming suspended routines.
#include <benchmark/benchmark.h>

#include "engine/core/ComponentRegistration.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

class Spinner : public Behaviour {
    PB_COMPONENT(Spinner)
public:
    int ticks = 0;
    void Update() override { ++ticks; }
};
PB_REGISTER_COMPONENT(Spinner)

class Waiter : public Behaviour {
    PB_COMPONENT(Waiter)
public:
    int resumed = 0;
    Routine Loop() {
        while (true) {
            co_await NextFrame();
            ++resumed;
        }
    }
};
PB_REGISTER_COMPONENT(Waiter)

void UpdateDispatch(benchmark::State& state) {
    World world;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) world.CreateGameObject("spinner")->AddComponent<Spinner>();
    world.Step(1.0f / 60);
    for (auto _ : state) world.Step(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations() * n), benchmark::Counter::kIsRate |
                                                                          benchmark::Counter::kInvert);
}
BENCHMARK(UpdateDispatch)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void RoutineResume(benchmark::State& state) {
    World world;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto* w = world.CreateGameObject("waiter")->AddComponent<Waiter>();
        w->StartRoutine(w->Loop());
    }
    world.Step(1.0f / 60);
    for (auto _ : state) world.Step(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["ns_per_routine"] =
        benchmark::Counter(static_cast<double>(state.iterations() * n), benchmark::Counter::kIsRate |
                                                                          benchmark::Counter::kInvert);
}
BENCHMARK(RoutineResume)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
