// The object pool against making and freeing the same object each time, in one run.
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "engine/core/ObjectPool.h"
#include "engine/core/World.h"
#include "engine/data/Instantiate.h"
#include "engine/math/Rotation.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiRect.h"
#include "game/core/ServiceLocator.h"
#include "game/enemies/HealthBarEnemyPool.h"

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

// The same with the game's scene objects: an enemy life bar from the bar pool service (activated and
// deactivated) against a copy of the bar made and destroyed each time.
engine::GameObject* MakeBarPrototype(engine::World& world) {
    engine::GameObject* prototypes = world.CreateGameObject("Prototipos");
    prototypes->SetActive(false);
    engine::GameObject* bar = world.CreateGameObject("EnemyBar", prototypes);
    bar->AddComponent<engine::UiRect>()->SetSize(engine::Vector2(60, 8));
    bar->AddComponent<engine::Slider>();
    bar->AddComponent<HealthBarEnemyUI>();
    return bar;
}

void BarPoolTakeAndGiveBack(benchmark::State& state) {
    engine::World world;
    world.MakeCurrent();
    engine::GameObject* prototype = MakeBarPrototype(world);
    auto* pool = world.CreateGameObject("BarrasEnemigos")->AddComponent<HealthBarEnemyPool>();
    pool->healthBarTemplate = engine::TemplateRef(prototype);
    std::array<HealthBarEnemyUI*, kBatch> out{};
    for (auto _ : state) {
        for (auto& b : out) b = pool->GetObject();
        benchmark::DoNotOptimize(out.data());
        for (auto* b : out) pool->ReleaseObject(b);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
    ServiceLocator::RemoveService<HealthBarEnemyPool>(nullptr, true);
}
BENCHMARK(BarPoolTakeAndGiveBack);

void BarInstantiateAndDestroy(benchmark::State& state) {
    engine::World world;
    world.MakeCurrent();
    engine::GameObject* prototype = MakeBarPrototype(world);
    engine::GameObject* parent = world.CreateGameObject("BarrasEnemigos");
    std::array<engine::GameObject*, kBatch> out{};
    for (auto _ : state) {
        for (auto& b : out)
            b = engine::Instantiate(world, engine::TemplateRef(prototype), engine::Vector3(0, 0, 0),
                                    engine::Rotation::Identity(), parent);
        benchmark::DoNotOptimize(out.data());
        for (auto* b : out) world.DestroyImmediate(b);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BarInstantiateAndDestroy);

}  // namespace

BENCHMARK_MAIN();
