// How fast the arena plays headless: simulated frames per wall second with the bot at the stick,
// first with the arena's own three enemies, then with a crowd of 10, 50, 200, 500 and 1,000 kept
// alive by a respawning spawner; contact_pairs is how many collider pairs touch at the end. realtime_factor is how many times faster than real time (60 frames a second)
// the frame loop runs, so its fall with the size of the crowd can be read off directly. The frame
// profile is on during the timed frames: each numbered stage's mean time per frame is a counter
// (stage_2d_us: the contacts), and its table goes to stderr after each run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Bot.h"
#include "app/Crowd.h"
#include "app/InputDriver.h"
#include "app/PlaySession.h"
#include "engine/core/FrameProfile.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/save/PlayerPrefs.h"
#include "game/enemies/Enemy.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

void ArenaWithBot(benchmark::State& state) {
    const int crowd = static_cast<int>(state.range(0));
    engine::Log::SetStderrEnabled(false);
    engine::PlayerPrefs::SetCurrent(std::make_unique<engine::PlayerPrefs>(
        (std::filesystem::temp_directory_path() / "pocketbrawl-bench").string()));
    engine::Random::InitState(1);
    engine::World world;
    std::string error;
    if (!app::LoadNamedScene(world, "Arena", error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    if (crowd > 0 && !app::AddRespawningCrowd(world, crowd, 13)) {
        state.SkipWithError("the arena has no enemy prototypes");
        return;
    }
    app::Bot bot(world);
    app::InputDriver driver(world);
    // The navigation mesh is built and the crowd spawned before the clock starts.
    for (int i = 0; i < 60; ++i) {
        driver.Apply(bot.Decide());
        world.Step(kDt);
    }
    world.EnableProfile(true);  // a few clock reads a frame: nothing beside the frames it times
    for (auto _ : state) {
        driver.Apply(bot.Decide());
        world.Step(kDt);
    }
    const engine::FrameProfile& profile = *world.profile();
    for (size_t i = 0; i < engine::FrameProfile::kStages; ++i) {
        const auto stage = static_cast<engine::FrameStage>(i);
        std::string label = engine::FrameProfile::Label(stage);
        state.counters["stage_" + label.substr(0, label.find(' ')) + "_us"] = 1e6 * profile.MeanSeconds(stage);
    }
    std::fprintf(stderr, "ArenaWithBot/%d\n%s", crowd, profile.Table().c_str());
    state.SetItemsProcessed(state.iterations());
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["realtime_factor"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / 60.0, benchmark::Counter::kIsRate);
    state.counters["enemies"] = static_cast<double>(world.FindObjectsOfType<Enemies::Enemy>().size());
    if (auto* physics = world.FindSystem<engine::PhysicsWorld>())
        state.counters["contact_pairs"] = static_cast<double>(physics->contactPairCount());
    engine::PlayerPrefs::SetCurrent(nullptr);
}
BENCHMARK(ArenaWithBot)
    ->Arg(0)
    ->Arg(10)
    ->Arg(50)
    ->Arg(200)
    ->Arg(500)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
