// The long run: the bot fights a crowd of enemies that never stops respawning in the arena for
// thirty simulated minutes (the arena starts afresh whenever the character dies). Memory must
// settle: the peak resident size after the first simulated minute may grow by less than 5 % to
// the end. Under the sanitizers the run is shorter and the leak check at exit does the judging.
//
//   soak_arena [--minutes M] [--enemies N] [--skip-memory-check]

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Bot.h"
#include "app/Crowd.h"
#include "app/InputDriver.h"
#include "app/PlaySession.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/save/PlayerPrefs.h"
#include "game/combat/Health.h"
#include "game/player/Player.h"

namespace {

long PeakResidentKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

double Wall() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// One life of the character: the arena, its crowd, the bot and the screen's input.
struct Life {
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    app::Bot bot{*world};
    app::InputDriver driver{*world};
    double deadSince = -1;
};

std::unique_ptr<Life> StartLife(int enemies) {
    auto life = std::make_unique<Life>();
    std::string error;
    if (!app::LoadNamedScene(*life->world, "Arena", error)) {
        std::fprintf(stderr, "soak: %s\n", error.c_str());
        std::exit(2);
    }
    if (!app::AddRespawningCrowd(*life->world, enemies, 11)) {
        std::fprintf(stderr, "soak: the arena has no enemy prototypes\n");
        std::exit(2);
    }
    return life;
}

}  // namespace

int main(int argc, char** argv) {
    double minutes = 30;
    int enemies = 6;
    bool memoryCheck = true;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--minutes" && i + 1 < argc) minutes = std::atof(argv[++i]);
        else if (a == "--enemies" && i + 1 < argc) enemies = std::atoi(argv[++i]);
        else if (a == "--skip-memory-check") memoryCheck = false;
        else {
            std::fprintf(stderr, "usage: soak_arena [--minutes M] [--enemies N] [--skip-memory-check]\n");
            return 2;
        }
    }
    const std::filesystem::path data = std::filesystem::temp_directory_path() / ("pocketbrawl-soak-" + std::to_string(::getpid()));
    engine::PlayerPrefs::SetCurrent(std::make_unique<engine::PlayerPrefs>(data.string()));
    engine::Log::SetStderrEnabled(false);
    engine::Random::InitState(1);

    constexpr int kFps = 60;
    constexpr float kDt = 1.0f / kFps;
    const long frames = static_cast<long>(minutes * 60 * kFps);
    const double start = Wall();
    double lastReport = start;
    long peakAfterFirstMinute = 0;
    int lives = 1;

    auto life = StartLife(enemies);
    for (long frame = 0; frame < frames; ++frame) {
        engine::World& world = *life->world;
        life->driver.Apply(life->bot.Decide());
        world.Step(kDt);

        auto* player = world.FindFirstObjectOfType<Script::Player>();
        if (player && player->health && player->health->IsDead() && life->deadSince < 0) life->deadSince = world.time().time;
        // A few seconds after a death the arena starts again, as a player pressing "retry".
        if (life->deadSince >= 0 && world.time().time - life->deadSince > 3) {
            life.reset();
            life = StartLife(enemies);
            ++lives;
        }

        if (frame == 60L * kFps) peakAfterFirstMinute = PeakResidentKb();
        if (Wall() - lastReport >= 10) {
            lastReport = Wall();
            std::fprintf(stderr, "soak: %.1f of %.0f simulated minutes, %d lives, peak RSS %ld KB\n", frame / 3600.0,
                         minutes, lives, PeakResidentKb());
        }
    }
    life.reset();
    engine::PlayerPrefs::SetCurrent(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(data, ec);

    const long peakAtEnd = PeakResidentKb();
    const double growth = peakAfterFirstMinute > 0 ? 100.0 * (peakAtEnd - peakAfterFirstMinute) / peakAfterFirstMinute : 0;
    std::printf("soak: %.0f simulated minutes in %.1f s of wall time, %d lives, peak RSS %ld KB after the first minute, %ld KB at the end (%+.2f %%)\n",
                minutes, Wall() - start, lives, peakAfterFirstMinute, peakAtEnd, growth);
    if (memoryCheck && minutes > 1 && growth >= 5.0) {
        std::printf("soak: FAILED: peak memory grew by 5 %% or more after the first minute\n");
        return 1;
    }
    return 0;
}
