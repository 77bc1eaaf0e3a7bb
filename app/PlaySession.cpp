/*
 * Plays one run from options to summary: it settles scene, seed and length, loads the world, and
 * hands three hooks to a frame loop. Before a frame, input comes from the replay or the bot,
 * passes through the person hook outside a replay, is applied and, if wanted, recorded. After a
 * frame, state hashes are kept or compared. The outcome hook feeds the timeline and the tally and
 * says when to stop. The hooks share local variables of Play by reference, so the loop must not
 * keep them after it returns.
 */
#include "app/PlaySession.h"

#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <optional>

#include "app/Bot.h"
#include "app/Crowd.h"
#include "app/InputDriver.h"
#include "app/InputRecording.h"
#include "app/Outcome.h"
#include "app/CharacterTally.h"
#include "app/ReachCheck.h"
#include "app/Timeline.h"
#include "engine/core/Log.h"
#include "engine/core/StateHasher.h"
#include "engine/core/World.h"
#include "engine/data/SceneLoader.h"
#include "engine/navigation/NavigationSystem.h"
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
    // The name becomes part of a file path below, so an empty one, or one with a dot, slash or
    // space, is refused first.
    bool plain = !name.empty();
    for (char c : name) plain = plain && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
    if (!plain) {
        error = "bad scene name \"" + name + "\" (letters, digits and _ only)";
        return false;
    }
    auto& scenes = world.GetSystem<engine::SceneManager>();
    engine::LoadResult r;
    if (scenes.BuildIndexOf(name) >= 0) {
        r = scenes.LoadSceneNow(name);
    } else {
        // The caller reports the error; the loader logging it too printed it twice.
        engine::SceneLoader loader(world);
        loader.SetLogErrors(false);
        r = loader.LoadScene("scenes/" + name + ".json");
    }
    if (!r) error = r.error;
    return static_cast<bool>(r);
}

namespace {

std::string HexHash(uint64_t h) {
    // Sixteen zero-padded digits and the terminator fill the buffer exactly: 255 gives
    // 00000000000000ff.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016" PRIx64, h);
    return buf;
}

}  // namespace

PlayResult Play(const PlayOptions& given, const PlayHooks& hooks) {
    PlayResult result;
    // The copy takes on the replay's values, while `given` still tells whether the caller asked
    // for a length.
    PlayOptions options = given;
    InputRecording replay;
    if (options.replay) {
        if (!InputRecording::Load(*options.replay, replay, &result.error)) return result;
        options.scene = replay.scene;
        options.seed = replay.seed;
        options.fps = replay.fps;
        // A recording of 1800 frames at 60 fps plays for 30 seconds unless the caller set a
        // length.
        if (!options.seconds) options.seconds = static_cast<double>(replay.frameCount()) / replay.fps;
    }
    if (options.seconds) {
        std::string why;
        if (!RunFrames(*options.seconds, options.fps, &why)) {
            // Without a given length, options.seconds can only have come from the replay, so
            // options.replay is set here and its file is named.
            result.error = (given.seconds ? std::string("--seconds ") : *options.replay + ": the run length ") + why;
            return result;
        }
    }
    engine::PlayerPrefs::SetCurrent(
        std::make_unique<engine::PlayerPrefs>(engine::PlayerPrefs::DefaultDirectory(options.dataDir)));
    // Seeded before the world is made, so that random numbers drawn while the scene loads come
    // from the run's seed too.
    engine::Random::InitState(options.seed);
    engine::Log::SetStderrEnabled(!options.quiet);

    engine::World world;
    if (!LoadNamedScene(world, options.scene, result.error)) return result;
    if (options.crowd > 0 && !AddRespawningCrowd(world, options.crowd, kCrowdHalfSide)) {
        result.error = "scene \"" + options.scene + "\" has no enemy prototypes for --crowd";
        return result;
    }
    if (hooks.afterLoad) hooks.afterLoad(world);
    // The navigation mesh is built (or found kept from an earlier run) before the clock starts.
    world.GetSystem<engine::NavigationSystem>().Prepare();
    for (const std::string& finding : ReachCheck::Unreachable(world)) engine::Log::Warning(options.scene + ": " + finding);
    world.EnableProfile(options.profile);

    std::optional<Timeline> timeline;
    if (hooks.timeline) timeline.emplace(world, hooks.timeline);
    CharacterTally tally(world);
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
    uint64_t framesRun = 0;
    run.beforeFrame = [&](uint64_t frame) {
        framesRun = frame + 1;
        InputFrame input;
        if (options.replay) input = replay.Frame(frame);
        else if (bot) {
            // The count before Decide is the index of the first press it makes: with two made so
            // far, the next is presses[2].
            const size_t before = bot->pressesMade();
            input = bot->Decide();
            if (timeline && bot->pressesMade() > before) timeline->Note("pressed " + options.presses[before]);
        }
        if (hooks.person && !options.replay) hooks.person(world, input);
        driver.Apply(input);
        // Recorded after the person's part was added, so a replay needs neither the bot nor the
        // person to give the same input.
        if (options.record) recording.Append(input);
    };
    // A hash after every whole simulated second: kept by a recording, compared by a replay.
    const bool trail = options.record || !replay.secondHashes.empty();
    const uint64_t fps = static_cast<uint64_t>(options.fps);
    run.afterFrame = [&](uint64_t frame) {
        // Frames count from zero: at 60 fps, frames 59 and 119 close seconds 1 and 2, and the
        // frames between are not hashed.
        if (!trail || (frame + 1) % fps != 0) return;
        const uint64_t hash = engine::StateHasher::HashWorld(world);
        const uint64_t second = (frame + 1) / fps;
        if (options.record) recording.secondHashes.push_back(hash);
        // Only the first difference is kept, since later ones tend to follow from it. A run longer
        // than the recording has no hash to compare with and is not a mismatch. At 60 fps, a
        // difference in second 3 is reported by frame 180, with frame 120 as the last match.
        if (result.mismatch.empty() && second <= replay.secondHashes.size() && replay.secondHashes[second - 1] != hash)
            result.mismatch = "the state first differs from the recording's in simulated second " +
                              std::to_string(second) + " (by frame " + std::to_string(frame + 1) + "; it matched at frame " +
                              std::to_string(frame + 1 - fps) + ")";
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
    std::optional<std::string> replayOutcome;
    run.outcome = [&]() -> std::optional<std::string> {
        if (timeline) timeline->AfterFrame();
        tally.AfterFrame();
        const std::optional<std::string> decided = outcome.Check();
        if (options.replay) {
            // A replay ends where its recording did, keeping the first outcome decided: a run that
            // went on after it (pressing on to the menu after a victory) goes on here too.
            if (decided && !replayOutcome) replayOutcome = decided;
            return framesRun < replay.frameCount() ? std::nullopt : replayOutcome;
        }
        if (!bot || !bot->hasPresses()) return decided;
        const double now = world.time().unscaledTime;
        if (bot->pressesDone()) {
            const std::string& scene = world.GetSystem<engine::SceneManager>().activeSceneName();
            // Loading, a scene change or the first look after the last press restarts the wait. If
            // the last press comes at 10.0 and loading is last seen at 12.0, the run ends at about
            // 15.0.
            if (DefaultNamespace::FakeLoading::IsBusy() || scene != sceneSeen || quietSince < 0) quietSince = now;
            sceneSeen = scene;
            if (now - quietSince >= kQuietSeconds) return decided.value_or(outcome.leftFirstScene() ? "left" : "done");
            return std::nullopt;
        }
        if (decided == "lost") {
            // A press made after the loss restarts the wait, as more may follow it. With a loss at
            // 20.0 and a press at 22.0, the run ends just after 25.0 unless another press comes.
            // Outcome keeps saying "lost" even if the press started the level again.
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
    // Time can run out before the hook hands over the outcome it held back, for instance when the
    // given length is shorter than the recording.
    if (replayOutcome && result.summary.outcome == "timeout") result.summary.outcome = *replayOutcome;
    result.summary.scene = world.GetSystem<engine::SceneManager>().activeSceneName();
    // The check on simSeconds avoids a division by zero. For scale, 50 damage in 30 simulated
    // seconds is 100 per minute.
    if (tally.sawCharacter() && result.summary.simSeconds > 0) {
        result.summary.damagePerMinute = tally.damageTaken() * 60.0 / result.summary.simSeconds;
        result.summary.health = tally.health();
    }
    result.summary.coins = tally.coins();
    if (engine::FrameProfile* profile = world.profile()) result.profile = profile->Table();
    // A length set by the caller may rightly end elsewhere than the recording, so the frame count
    // and the final hash are compared only without one. A difference found in an earlier second is
    // kept, as it lies closer to the cause.
    if (options.replay && result.mismatch.empty() && !given.seconds) {
        if (result.summary.frames != replay.frameCount())
            result.mismatch = "the run ended after " + std::to_string(result.summary.frames) + " frames, the recording's after " +
                              std::to_string(replay.frameCount());
        else if (replay.finalHash && *replay.finalHash != result.summary.hash)
            result.mismatch = "the final state hash is " + HexHash(result.summary.hash) + ", the recording's " +
                              HexHash(*replay.finalHash);
    }
    // A replay that differs does not count as a failure: ok still becomes true, so callers must
    // look at mismatch as well.
    if (!result.mismatch.empty()) result.mismatch = *options.replay + ": replay differs: " + result.mismatch;
    if (options.record) {
        // The final hash is known only now, which is why the recording is saved after the run. If
        // saving fails, ok stays false although the summary is filled in.
        recording.finalHash = result.summary.hash;
        if (!recording.Save(*options.record, &result.error)) return result;
    }
    result.ok = true;
    return result;
}

}  // namespace app
