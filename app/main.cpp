// pocketbrawl: plays the game's scenes in a window, or headless, from the command line.
#include <algorithm>
#include <cstdio>
#include <set>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ContentCheck.h"
#include "app/MapPicture.h"
#include "app/PlaySession.h"
#include "app/WindowPlayer.h"
#include "engine/core/World.h"
#include "engine/data/ContentPath.h"
#include "engine/scene/SceneManager.h"

namespace {

// Returns the exit code as well as printing, so a caller can stop with `return Fail(...)`. The
// message goes to stderr, apart from the results on stdout.
int Fail(const std::string& message) {
    std::fprintf(stderr, "pocketbrawl: %s\n", message.c_str());
    return app::kExitBadInput;
}

// The build list, marking the scenes that have no file yet, then the other scenes that can be
// played by name (scenes/*.json outside the build list).
int ListScenes() {
    namespace fs = std::filesystem;
    // No scene is loaded here: the world exists only to reach the build settings through its
    // SceneManager.
    engine::World world;
    auto& scenes = world.GetSystem<engine::SceneManager>();
    const auto& list = scenes.buildSettings().scenes;
    std::printf("build list:\n");
    std::set<std::string> listed;
    for (size_t i = 0; i < list.size(); ++i) {
        // With an error code passed in, a path that can't be examined counts as not present
        // instead of throwing.
        std::error_code ec;
        const bool present = fs::is_regular_file(engine::ContentPath::FileOf(list[i].file), ec);
        // Kept even when the file is absent. The look-up below rebuilds the same form, "scenes/"
        // plus the file name, so the two must stay alike.
        listed.insert(list[i].file);
        std::printf("%2zu  %s%s\n", i, list[i].name.empty() ? "(unnamed)" : list[i].name.c_str(),
                    present ? "" : "  (no file yet)");
    }
    std::vector<std::string> others;
    std::error_code ec;
    // If the folder can't be opened, the error code makes this an empty range and the list below
    // comes out empty. Subfolders are not entered.
    for (const auto& entry : fs::directory_iterator(engine::ContentPath::Root() / "scenes", ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        if (listed.count("scenes/" + entry.path().filename().string())) continue;
        others.push_back(entry.path().stem().string());
    }
    // Directory order is unspecified; sorting keeps the output the same from run to run.
    std::sort(others.begin(), others.end());
    std::printf("other playable scenes:\n");
    for (const auto& name : others) std::printf("    %s\n", name.c_str());
    return app::kExitOk;
}

// The content root has to be switched before CheckContentFiles runs. Without a folder given, the
// current root stays.
int Check(const std::vector<std::string>& files, const std::optional<std::string>& contentDir) {
    if (contentDir) {
        std::error_code ec;
        if (!std::filesystem::is_directory(*contentDir, ec)) return Fail("--content " + *contentDir + ": no such folder");
        // Made absolute so that the root doesn't depend on the working directory later.
        engine::ContentPath::SetRoot(std::filesystem::absolute(*contentDir, ec));
    }
    app::CheckReport report = app::CheckContentFiles(files);
    for (const auto& w : report.warnings) std::printf("warning: %s\n", w.c_str());
    for (const auto& e : report.errors) std::printf("%s\n", e.c_str());
    std::printf("%d checked, %d with errors\n", report.checked, report.failed);
    return report.ok() ? app::kExitOk : app::kExitCheckFailed;
}

int PlayScene(const app::PlayOptions& options) {
    app::PlayHooks hooks;
    // --quiet keeps only the summary line.
    if (!options.quiet) hooks.timeline = [](const std::string& line) { std::printf("%s\n", line.c_str()); };
    // A window where a display is there to show it; a picture is drawn offscreen either way, so
    // that it comes out the same on every machine.
    std::unique_ptr<app::WindowPlayer> window;
    // A screenshot opens a window even when headless was asked for. Otherwise, without a display,
    // nothing is attached and the hooks' `run` and `person` stay as they were.
    if (options.screenshot || (!options.headless && engine::Window::DisplayPresent())) {
        app::WindowPlayOptions wo;
        wo.window.offscreen = options.screenshot.has_value();
        wo.screenshot = options.screenshot;
        // In seconds of play: 2 at 60 frames a second gives frame 119, the one that ends at that
        // time.
        wo.at = options.at;
        // Turning pacing off also makes WindowPlayer::Run keep its frame limit and drop the few
        // seconds it lingers after an outcome.
        wo.paced = !options.screenshot;
        wo.sound = !options.screenshot;
        std::string error;
        window = app::WindowPlayer::Open(wo, error);
        if (!window) return Fail(error);
        // The hooks capture the player's raw pointer, so `window` must outlive the Play call.
        window->Attach(hooks);
    }
    app::PlayResult r = app::Play(options, hooks);
    if (!r.ok) return Fail(r.error);
    // Play can succeed without a picture: an empty error means the frame was never drawn,
    // otherwise saving it failed.
    if (window && options.screenshot && !window->screenshotTaken())
        return Fail(window->error().empty() ? "the run ended before the screenshot frame" : window->error());
    std::printf("%s\n", r.summary.Format().c_str());
    if (!r.profile.empty()) std::printf("%s", r.profile.c_str());
    // Tested after the summary is printed, so a replay that differs still shows its figures before
    // returning its own exit code.
    if (!r.mismatch.empty()) {
        std::fprintf(stderr, "pocketbrawl: %s\n", r.mismatch.c_str());
        return app::kExitReplayDiffers;
    }
    return app::kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::CommandLine cl = app::CommandLine::Parse(args);
    if (!cl.error.empty()) {
        std::fprintf(stderr, "pocketbrawl: %s\n%s", cl.error.c_str(), app::CommandLine::Usage().c_str());
        return 2;
    }
    // Every case returns, so the last line is reached only by a command not listed here.
    switch (cl.command) {
        case app::CommandLine::Command::Help: std::printf("%s", app::CommandLine::Usage().c_str()); return 0;
        case app::CommandLine::Command::Scenes: return ListScenes();
        case app::CommandLine::Command::Check: return Check(cl.files, cl.contentDir);
        case app::CommandLine::Command::Play: return PlayScene(cl.play);
        case app::CommandLine::Command::Map: {
            std::string error;
            if (!app::MapPicture::Write(cl.map, error)) return Fail(error);
            return 0;
        }
    }
    return 2;
}
