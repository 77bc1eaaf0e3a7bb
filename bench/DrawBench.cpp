// What drawing the arena costs in software GL (Mesa's llvmpipe, offscreen) beside what simulating
// it costs, in the same run: the arena with a crowd of 200 enemies kept alive by a respawning
// spawner and the bot at the stick. Each frame is stepped, then drawn (scene and HUD) and waited for
// with glFinish, and the two are timed apart: sim_ms and draw_ms per frame, draw_share the
// drawing's part of the frame, draw_calls per frame. The baseline, SimulationOnly, steps the same
// world without drawing.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <epoxy/gl.h>

#include "app/Bot.h"
#include "app/Crowd.h"
#include "app/HeadlessRun.h"
#include "app/InputDriver.h"
#include "app/PlaySession.h"
#include "app/WindowPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/save/PlayerPrefs.h"
#include "game/enemies/Enemy.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct Arena {
    engine::World world;
    std::unique_ptr<app::Bot> bot;
    std::unique_ptr<app::InputDriver> driver;
    std::string error;

    bool Load(int crowd) {
        engine::Log::SetStderrEnabled(false);
        engine::PlayerPrefs::SetCurrent(std::make_unique<engine::PlayerPrefs>(
            (std::filesystem::temp_directory_path() / "pocketbrawl-bench").string()));
        engine::Random::InitState(1);
        if (!app::LoadNamedScene(world, "Arena", error)) return false;
        if (crowd > 0 && !app::AddRespawningCrowd(world, crowd, 13)) {
            error = "the arena has no enemy prototypes";
            return false;
        }
        bot = std::make_unique<app::Bot>(world);
        driver = std::make_unique<app::InputDriver>(world);
        // The navigation mesh is built and the crowd spawned before the clock starts.
        for (int i = 0; i < 120; ++i) Step();
        return true;
    }
    void Step() {
        driver->Apply(bot->Decide());
        world.Step(kDt);
    }
    ~Arena() { engine::PlayerPrefs::SetCurrent(nullptr); }
};

void SimulationOnly(benchmark::State& state) {
    Arena arena;
    if (!arena.Load(static_cast<int>(state.range(0)))) {
        state.SkipWithError(arena.error.c_str());
        return;
    }
    double sim = 0;
    for (auto _ : state) {
        const double t0 = app::WallSeconds();
        arena.Step();
        sim += app::WallSeconds() - t0;
    }
    state.counters["sim_ms"] = 1e3 * sim / static_cast<double>(state.iterations());
    state.counters["enemies"] = static_cast<double>(arena.world.FindObjectsOfType<Enemies::Enemy>().size());
}
BENCHMARK(SimulationOnly)->Arg(200)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void DrawnInSoftwareGL(benchmark::State& state) {
    Arena arena;
    if (!arena.Load(static_cast<int>(state.range(0)))) {
        state.SkipWithError(arena.error.c_str());
        return;
    }
    app::WindowPlayOptions options;
    options.window.offscreen = true;
    options.window.width = 960;
    options.window.height = 540;
    std::string error;
    auto window = app::WindowPlayer::Open(options, error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    double sim = 0, draw = 0;
    int calls = 0;
    for (auto _ : state) {
        const double t0 = app::WallSeconds();
        arena.Step();
        const double t1 = app::WallSeconds();
        window->Draw(arena.world);
        glFinish();
        const double t2 = app::WallSeconds();
        window->window().Swap();
        sim += t1 - t0;
        draw += t2 - t1;
        calls = window->lastDrawCalls();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["sim_ms"] = 1e3 * sim / n;
    state.counters["draw_ms"] = 1e3 * draw / n;
    state.counters["draw_share"] = draw / (sim + draw);
    state.counters["draw_calls"] = calls;
    state.counters["enemies"] = static_cast<double>(arena.world.FindObjectsOfType<Enemies::Enemy>().size());
}
BENCHMARK(DrawnInSoftwareGL)->Arg(200)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
