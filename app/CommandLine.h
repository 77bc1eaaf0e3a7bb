#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// The frame rates a run may have, on the command line and in a recording.
constexpr int kMinFps = 1;
constexpr int kMaxFps = 1000;

// The program's exit codes.
enum ExitCode : int {
    kExitOk = 0,
    kExitCheckFailed = 1,    // `check` found errors in the content
    kExitBadInput = 2,       // a bad command line, a scene or recording that cannot be read or kept
    kExitReplayDiffers = 3,  // a replay did not reach the state its recording did
};

// What `pocketbrawl play` was asked to do.
struct PlayOptions {
    std::string scene;
    std::optional<double> seconds;
    uint64_t seed = 1;
    int fps = 60;
    std::optional<std::string> dataDir;
    std::optional<std::string> record;
    std::optional<std::string> replay;
    bool bot = false;
    bool quiet = false;
    bool profile = false;  // time the frame's stages and print their table at the end
    int crowd = 0;         // enemies kept alive by a respawning spawner added to the scene
    // On-screen buttons for the bot to press, by object name, in order, each once it is reachable.
    std::vector<std::string> presses;
    // The window: --headless plays without one even where a display is present; --screenshot
    // FILE --at S writes the frame at S seconds as a PNG (offscreen, with or without a display).
    bool headless = false;
    std::optional<std::string> screenshot;
    double at = 0.0;
};

// What `pocketbrawl map` was asked to draw: a scene from above, into a PNG.
struct MapOptions {
    std::string scene;
    std::string out;
    int size = 1024;  // pixels along the longer side
};

// The parsed command line of the pocketbrawl program. A bad command line gives `error` and the
// program exits with code 2.
struct CommandLine {
    enum class Command { Play, Scenes, Check, Map, Help };
    Command command = Command::Help;
    PlayOptions play;
    MapOptions map;
    std::vector<std::string> files;  // for `check`
    std::optional<std::string> contentDir;  // for `check --content DIR`
    std::string error;

    static CommandLine Parse(const std::vector<std::string>& args);
    static std::string Usage();
};

}  // namespace app
