// pocketbrawl: plays the game's scenes headless from the command line.
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ContentCheck.h"
#include "app/HeadlessRun.h"
#include "app/InputRecording.h"
#include "app/Outcome.h"
#include "app/Timeline.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/SceneLoader.h"
#include "engine/math/Random.h"
#include "engine/save/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "pocketbrawl: %s\n", message.c_str());
    return 2;
}

int ListScenes() {
    engine::World world;
    auto& scenes = world.GetSystem<engine::SceneManager>();
    for (int i = 0; i < scenes.sceneCountInBuildSettings(); ++i) {
        std::string name = scenes.SceneNameAt(i);
        std::printf("%2d  %s\n", i, name.empty() ? "(unnamed)" : name.c_str());
    }
    return 0;
}

int Check(const std::vector<std::string>& files) {
    app::CheckReport report = app::CheckContentFiles(files);
    for (const auto& e : report.errors) std::printf("%s\n", e.c_str());
    std::printf("%d checked, %zu with errors\n", report.checked, report.errors.size());
    return report.ok() ? 0 : 1;
}

// A scene of the build list by name, or a test scene file scenes/NAME.json.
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

int Play(app::PlayOptions options) {
    app::InputRecording replay;
    std::string error;
    if (options.replay) {
        if (!app::InputRecording::Load(*options.replay, replay, &error)) return Fail(error);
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
    if (!LoadNamedScene(world, options.scene, error)) return Fail(error);

    app::Timeline timeline(world, [](const std::string& line) { std::printf("%s\n", line.c_str()); });
    app::Outcome outcome(world);
    app::InputRecording recording;
    recording.scene = options.scene;
    recording.seed = options.seed;
    recording.fps = options.fps;

    app::RunSettings settings;
    settings.fps = options.fps;
    settings.seconds = options.seconds;
    settings.quiet = options.quiet;
    app::RunHooks hooks;
    hooks.beforeFrame = [&](uint64_t frame) {
        if (options.replay) replay.Apply(frame, world.input());
        if (options.record) {
            app::InputFrame f;
            for (auto& [name, v] : world.input().axes())
                if (v != 0) f.axes[name] = v;
            if (options.replay && frame < replay.frames.size()) f.keys = replay.frames[frame].keys;
            recording.frames.push_back(f);
        }
    };
    hooks.outcome = [&]() -> std::optional<std::string> {
        timeline.AfterFrame();
        return outcome.Check();
    };
    app::RunSummary summary = app::RunHeadless(world, settings, hooks);
    if (options.record && !recording.Save(*options.record, &error)) return Fail(error);
    std::printf("%s\n", summary.Format().c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::CommandLine cl = app::CommandLine::Parse(args);
    if (!cl.error.empty()) {
        std::fprintf(stderr, "pocketbrawl: %s\n%s", cl.error.c_str(), app::CommandLine::Usage().c_str());
        return 2;
    }
    switch (cl.command) {
        case app::CommandLine::Command::Help: std::printf("%s", app::CommandLine::Usage().c_str()); return 0;
        case app::CommandLine::Command::Scenes: return ListScenes();
        case app::CommandLine::Command::Check: return Check(cl.files);
        case app::CommandLine::Command::Play: return Play(cl.play);
    }
    return 2;
}
