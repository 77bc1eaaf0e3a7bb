#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/HeadlessRun.h"
#include "app/InputRecording.h"

namespace engine {
class World;
}

namespace app {

// One `play` run: the store, the seed, the scene, the input source (the bot, a replay, or none),
// the timeline and the outcome, stepped headless to the end. The program, the tests and the
// benchmark all play through this.
struct PlayResult {
    bool ok = false;      // false: the run could not start or its recording could not be kept
    std::string error;    // why, naming the file
    RunSummary summary;
    std::string profile;  // the frame profile's table, when asked for
    // A replay that ran but did not reach the state its recording did: where it first differed.
    std::string mismatch;
};

struct PlayHooks {
    std::function<void(const std::string&)> timeline;  // each timeline line; none: not kept
    std::function<void(engine::World&)> afterLoad;     // a change to the scene before the first frame
    // The loop that steps the world (the window's); none: headless.
    std::function<RunSummary(engine::World&, const RunSettings&, const RunHooks&)> run;
    // Adds what a person at the window gives to a frame's input (not during a replay).
    std::function<void(engine::World&, InputFrame&)> person;
};

// A scene of the build list by name, or a test scene file scenes/NAME.json.
bool LoadNamedScene(engine::World& world, const std::string& name, std::string& error);

PlayResult Play(const PlayOptions& options, const PlayHooks& hooks = {});

}  // namespace app
