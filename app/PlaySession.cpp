#include "app/PlaySession.h"

#include <cctype>
#include <optional>

#include "app/Bot.h"
#include "app/Crowd.h"
#include "app/InputDriver.h"
#include "app/InputRecording.h"
#include "app/Outcome.h"
#include "app/Timeline.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/SceneLoader.h"
#include "engine/math/Random.h"
#include "engine/save/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "game/flow/FakeLoading.h"

namespace app {

namespace {
// The crowd of --crowd fills the arena's floor, as the benchmark's does.
constexpr float kCrowdHalfSide = 13.0f;
}  // namespace

bool LoadNamedScene(engine::World& world, const std::string& name, std::string& error) {
    bool plain = !name.empty();
    for (char c : name) plain = plain && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
    if (!plain) {
        error = "bad scene name \"" + name + "\" (letters, digits and _ only)";
        return false;
    }
    auto& scenes = world.GetSystem<engine::SceneManager>();
    engine::LoadResult r = scenes.BuildIndexOf(name) >= 0 ? scenes.LoadSceneNow(name)
                                                          : engine::SceneLoader(world).LoadScene("scenes/" + name + ".json");
    if (!r) error = r.error;
    return static_cast<bool>(r);
}

PlayResult Play(const PlayOptions& given, const PlayHooks& hooks) {
    PlayResult result;
    PlayOptions options = given;
    InputRecording replay;
    if (options.replay) {
        if (!InputRecording::Load(*options.replay, replay, &result.error)) return result;
        options.scene = replay.scene;
        options.seed = replay.seed;
        options.fps = replay.fps;
        if (!options.seconds) options.seconds = static_cast<double>(replay.frames.size()) / replay.fps;
    }
    engine::PlayerPrefs::SetCurrent(
        std::make_unique<engine::PlayerPrefs>(engine::PlayerPrefs::DefaultDirectory(options.dataDir)));
    engine::Random::InitState(options.seed);
    engine::Log::SetStderrEnabled(!options.quiet);

    engine::World world;
    if (!LoadNamedScene(world, options.scene, result.error)) return result;
    if (options.crowd > 0 && !AddRespawningCrowd(world, options.crowd, kCrowdHalfSide)) {
        result.error = "scene \"" + options.scene + "\" has no enemy prototypes for --crowd";
        return result;
    }
    if (hooks.afterLoad) hooks.afterLoad(world);
    world.EnableProfile(options.profile);

    std::optional<Timeline> timeline;
    if (hooks.timeline) timeline.emplace(world, hooks.timeline);
    Outcome outcome(world);
    InputDriver driver(world);
    std::optional<Bot> bot;
    if (options.bot) {
        bot.emplace(world);
        bot->SetPresses(options.presses);
    }
    InputRecording recording;
    recording.scene = options.scene;
    recording.seed = options.seed;
    recording.fps = options.fps;

    RunSettings settings;
    settings.fps = options.fps;
    settings.seconds = options.seconds;
    settings.quiet = options.quiet;
    RunHooks run;
    run.beforeFrame = [&](uint64_t frame) {
        InputFrame input;
        if (options.replay && frame < replay.frames.size()) input = replay.frames[frame];
        else if (bot) {
            const size_t before = bot->pressesMade();
            input = bot->Decide();
            if (timeline && bot->pressesMade() > before) timeline->Note("pressed " + options.presses[before]);
        }
        if (hooks.person && !options.replay) hooks.person(world, input);
        driver.Apply(input);
        if (options.record) recording.frames.push_back(input);
    };
    // A run follows scene changes. Without buttons to press it ends at the outcome; with them it ends
    // once the last was pressed and things have been quiet for a while (no loading screen, no scene
    // change: the menu's own waits before a load are shorter), keeping the outcome decided on the
    // way, or when the character died and nothing more gets pressed.
    constexpr double kQuietSeconds = 3.0;
    double quietSince = -1;
    std::string sceneSeen;
    double lostAt = -1;
    size_t pressesAtLoss = 0;
    run.outcome = [&]() -> std::optional<std::string> {
        if (timeline) timeline->AfterFrame();
        const std::optional<std::string> decided = outcome.Check();
        if (!bot || !bot->hasPresses()) return decided;
        const double now = world.time().unscaledTime;
        if (bot->pressesDone()) {
            const std::string& scene = world.GetSystem<engine::SceneManager>().activeSceneName();
            if (DefaultNamespace::FakeLoading::IsBusy() || scene != sceneSeen || quietSince < 0) quietSince = now;
            sceneSeen = scene;
            if (now - quietSince >= kQuietSeconds) return decided.value_or(outcome.leftFirstScene() ? "left" : "done");
            return std::nullopt;
        }
        if (decided == "lost") {
            if (lostAt < 0 || bot->pressesMade() > pressesAtLoss) {
                lostAt = now;
                pressesAtLoss = bot->pressesMade();
            } else if (now - lostAt > kQuietSeconds) {
                return decided;
            }
        }
        return std::nullopt;
    };
    result.summary = hooks.run ? hooks.run(world, settings, run) : RunHeadless(world, settings, run);
    result.summary.scene = world.GetSystem<engine::SceneManager>().activeSceneName();
    if (engine::FrameProfile* profile = world.profile()) result.profile = profile->Table();
    if (options.record && !recording.Save(*options.record, &result.error)) return result;
    result.ok = true;
    return result;
}

}  // namespace app
