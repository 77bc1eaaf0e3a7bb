#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {
class Input;
}

namespace app {

// The input a source (the bot, a person at the window) gave in one frame: axis values, the keys
// held and the on-screen buttons held down (by object name: "Fire", "Roll").
struct InputFrame {
    std::map<std::string, float> axes;
    std::set<std::string> keys;
    std::set<std::string> buttons;
    bool operator==(const InputFrame&) const = default;
};

// Every frame's input of a run with the scene and seed, so a run can be replayed exactly.
// On disk only the changes from one frame to the next are kept.
class InputRecording {
public:
    std::string scene;
    uint64_t seed = 1;
    int fps = 60;
    std::vector<InputFrame> frames;

    bool Save(const std::string& path, std::string* error) const;
    static bool Load(const std::string& path, InputRecording& out, std::string* error);

    // Sets `input` to frame `index` (an index past the end releases everything).
    void Apply(size_t index, engine::Input& input) const;
    static void Apply(const InputFrame& previous, const InputFrame& next, engine::Input& input);
};

}  // namespace app
