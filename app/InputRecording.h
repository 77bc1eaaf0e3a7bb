#pragma once

#include <cstdint>
#include <map>
#include <optional>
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

// Every frame's input of a run with the scene and seed, so a run can be replayed exactly, and the
// state hashes the run reached (one at the end of every simulated second and one at the end) so a
// replay can tell where it went another way. Only the frames where the input changes are kept, in
// memory as on disk, so a recording's size follows what it holds, not how long the run was.
class InputRecording {
public:
    // The largest recording file read; a ten-hour run with the input changing every frame fits.
    static constexpr size_t kMaxFileBytes = size_t{512} << 20;

    std::string scene;
    uint64_t seed = 1;
    int fps = 60;
    std::optional<uint64_t> finalHash;   // the state hash at the end of the run
    std::vector<uint64_t> secondHashes;  // the state hash after each whole simulated second

    uint64_t frameCount() const { return frameCount_; }
    // The input of frame `index`; past the end nothing is held.
    const InputFrame& Frame(uint64_t index) const;
    // Adds the next frame.
    void Append(const InputFrame& frame);
    // The frames where the input changes (the first frame counts as a change unless it is empty).
    size_t changeCount() const { return changes_.size(); }

    // Writes a temporary file beside `path`, syncs it and renames it over `path`, so a failed save
    // (a full disk) keeps the previous file whole. On failure `error` says why, naming the file.
    bool Save(const std::string& path, std::string* error) const;
    // Reads a recording, refusing a file that is not a regular file, is larger than kMaxFileBytes,
    // or whose fields are out of the range the command line accepts or disagree with each other.
    static bool Load(const std::string& path, InputRecording& out, std::string* error);
    // The same checks on the text of a recording; errors name `display`.
    static bool LoadText(const std::string& text, const std::string& display, InputRecording& out, std::string* error);
    // The text Save writes.
    std::string ToText() const;

    // Sets `input` to frame `index` (an index past the end releases everything).
    void Apply(uint64_t index, engine::Input& input) const;
    static void Apply(const InputFrame& previous, const InputFrame& next, engine::Input& input);

private:
    struct Change {
        uint64_t frame;
        InputFrame input;
    };
    std::vector<Change> changes_;  // by frame
    uint64_t frameCount_ = 0;
};

}  // namespace app
