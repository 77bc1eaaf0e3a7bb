// Cost of the frame's hot paths: the per-frame Update dispatch and resuming suspended routines,
// each beside its raw baseline (a virtual call through a list of pointers, a bare C++20 coroutine
// resumed through its handle), so the ratio is read off one run; and of finding components by
// type, through the world's index against the walk over every object that it replaced.
#include <benchmark/benchmark.h>

#include <coroutine>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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

struct RawTicker {
    virtual ~RawTicker() = default;
    virtual void Update() = 0;
};
struct RawSpinner final : RawTicker {
    int ticks = 0;
    void Update() override { ++ticks; }
};

// The floor of a frame's dispatch: one virtual call per object, objects apart on the heap.
void RawVirtualCall(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<RawTicker>> objects;
    for (int i = 0; i < n; ++i) objects.push_back(std::make_unique<RawSpinner>());
    for (auto _ : state)
        for (auto& o : objects) o->Update();
    benchmark::DoNotOptimize(objects.data());
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations() * n), benchmark::Counter::kIsRate |
                                                                          benchmark::Counter::kInvert);
}
BENCHMARK(RawVirtualCall)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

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

// A bare coroutine that suspends forever in a loop, resumed through its handle.
struct RawRoutine {
    struct promise_type {
        RawRoutine get_return_object() { return RawRoutine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    explicit RawRoutine(std::coroutine_handle<promise_type> h) : handle(h) {}
    RawRoutine(RawRoutine&& o) noexcept : handle(std::exchange(o.handle, {})) {}
    ~RawRoutine() {
        if (handle) handle.destroy();
    }
    std::coroutine_handle<promise_type> handle;
};

RawRoutine RawLoop(int& resumed) {
    while (true) {
        co_await std::suspend_always{};
        ++resumed;
    }
}

void RawCoroutineResume(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<int> resumed(static_cast<size_t>(n), 0);
    std::vector<RawRoutine> routines;
    routines.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        routines.push_back(RawLoop(resumed[static_cast<size_t>(i)]));
        routines.back().handle.resume();  // to its first wait
    }
    for (auto _ : state)
        for (auto& r : routines) r.handle.resume();
    benchmark::DoNotOptimize(resumed.data());
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["ns_per_routine"] =
        benchmark::Counter(static_cast<double>(state.iterations() * n), benchmark::Counter::kIsRate |
                                                                          benchmark::Counter::kInvert);
}
BENCHMARK(RawCoroutineResume)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Ten of these in a scene of ten thousand objects.
class Needle : public Behaviour {
    PB_COMPONENT(Needle)
};
PB_REGISTER_COMPONENT(Needle)

// A thousand roots with nine children each; every object has a Spinner but ten, spread through
// the scene, which hold a Needle as well.
void BuildHaystack(World& world) {
    for (int r = 0; r < 1000; ++r) {
        GameObject* root = world.CreateGameObject("root");
        root->AddComponent<Spinner>();
        for (int c = 0; c < 9; ++c) {
            GameObject* child = world.CreateGameObject("child", root);
            child->AddComponent<Spinner>();
            if (r % 100 == 50 && c == 4) child->AddComponent<Needle>();
        }
    }
}

void FindObjectsOfTypeIndexed(benchmark::State& state) {
    World world;
    BuildHaystack(world);
    size_t found = 0;
    for (auto _ : state) {
        auto needles = world.FindObjectsOfType<Needle>();
        found = needles.size();
        benchmark::DoNotOptimize(needles.data());
    }
    if (found != 10) state.SkipWithError("expected 10 needles");
    state.counters["objects"] = static_cast<double>(world.objectCount());
}
BENCHMARK(FindObjectsOfTypeIndexed)->Unit(benchmark::kMicrosecond);

// The look-up as it was before the index: a walk from every root with a cast of every component.
void FindObjectsOfTypeScan(benchmark::State& state) {
    World world;
    BuildHaystack(world);
    size_t found = 0;
    for (auto _ : state) {
        std::vector<Needle*> needles;
        for (GameObject* root : world.roots())
            for (Needle* n : root->GetComponentsInChildren<Needle>()) needles.push_back(n);
        found = needles.size();
        benchmark::DoNotOptimize(needles.data());
    }
    if (found != 10) state.SkipWithError("expected 10 needles");
    state.counters["objects"] = static_cast<double>(world.objectCount());
}
BENCHMARK(FindObjectsOfTypeScan)->Unit(benchmark::kMicrosecond);

void FindFirstObjectOfTypeIndexed(benchmark::State& state) {
    World world;
    BuildHaystack(world);
    for (auto _ : state) benchmark::DoNotOptimize(world.FindFirstObjectOfType<Needle>());
}
BENCHMARK(FindFirstObjectOfTypeIndexed)->Unit(benchmark::kMicrosecond);

void FindFirstObjectOfTypeScan(benchmark::State& state) {
    World world;
    BuildHaystack(world);
    for (auto _ : state) {
        Needle* first = nullptr;
        for (GameObject* root : world.roots())
            if ((first = root->GetComponentInChildren<Needle>())) break;
        benchmark::DoNotOptimize(first);
    }
}
BENCHMARK(FindFirstObjectOfTypeScan)->Unit(benchmark::kMicrosecond);

}  // namespace


// Unloading a scene of N root objects, each with a behaviour in the frame lists, against the raw
// cost of freeing N heap objects. Both should grow linearly.
void SceneUnload(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>();
        for (int i = 0; i < n; ++i) world->CreateGameObject("spinner")->AddComponent<Spinner>();
        world->Step(1.0f / 60);
        state.ResumeTiming();
        world->UnloadScene(world->activeScene());
        benchmark::DoNotOptimize(world->roots().size());
        state.PauseTiming();  // the empty world's own teardown is not measured
        world.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(SceneUnload)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// About an object's size with its transform and one behaviour.
struct RawObject {
    std::string name = "spinner";
    std::vector<std::unique_ptr<int>> parts = [] {
        std::vector<std::unique_ptr<int>> p;
        p.push_back(std::make_unique<int>(1));
        p.push_back(std::make_unique<int>(2));
        return p;
    }();
};

void RawFreeBaseline(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::unique_ptr<RawObject>> objects;
        objects.reserve(n);
        for (int i = 0; i < n; ++i) objects.push_back(std::make_unique<RawObject>());
        state.ResumeTiming();
        objects.clear();
        benchmark::DoNotOptimize(objects.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(RawFreeBaseline)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
