// pocketbrawl: plays the game's scenes headless from the command line.
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ContentCheck.h"
#include "app/PlaySession.h"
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
    app::PlayResult r = app::Play(options, hooks);
    if (!r.ok) return Fail(r.error);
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
    }
    return 2;
}
