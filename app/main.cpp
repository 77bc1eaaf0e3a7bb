// pocketbrawl: plays the game's scenes in a window, or headless, from the command line.
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ContentCheck.h"
#include "app/MapPicture.h"
#include "app/PlaySession.h"
#include "app/WindowPlayer.h"
#include "engine/core/World.h"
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

int PlayScene(const app::PlayOptions& options) {
    app::PlayHooks hooks;
    hooks.timeline = [](const std::string& line) { std::printf("%s\n", line.c_str()); };
    // A window where a display is there to show it; a picture is drawn offscreen either way, so
    // that it comes out the same on every machine.
    std::unique_ptr<app::WindowPlayer> window;
    if (options.screenshot || (!options.headless && engine::Window::DisplayPresent())) {
        app::WindowPlayOptions wo;
        wo.window.offscreen = options.screenshot.has_value();
        wo.screenshot = options.screenshot;
        wo.at = options.at;
        wo.paced = !options.screenshot;
        wo.sound = !options.screenshot;
        std::string error;
        window = app::WindowPlayer::Open(wo, error);
        if (!window) return Fail(error);
        window->Attach(hooks);
    }
    app::PlayResult r = app::Play(options, hooks);
    if (!r.ok) return Fail(r.error);
    if (window && options.screenshot && !window->screenshotTaken())
        return Fail(window->error().empty() ? "the run ended before the screenshot frame" : window->error());
    std::printf("%s\n", r.summary.Format().c_str());
    if (!r.profile.empty()) std::printf("%s", r.profile.c_str());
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
        case app::CommandLine::Command::Play: return PlayScene(cl.play);
        case app::CommandLine::Command::Map: {
            std::string error;
            if (!app::MapPicture::Write(cl.map, error)) return Fail(error);
            return 0;
        }
    }
    return 2;
}
