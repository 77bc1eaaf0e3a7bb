#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace engine {
class World;
}

namespace app {

// The last line of a run, in key=value pairs so scripts can read it.
struct RunSummary {
    std::string outcome;  // won, lost, timeout, left (another scene, no decision) or done (presses made)
    double simSeconds = 0;
    uint64_t frames = 0;
    double wallSeconds = 0;
    uint64_t hash = 0;
    std::string scene;  // the scene active at the end ("-" when none)
    // What the run did to the character, where it had one: damage taken per simulated minute and
    // health at the end; and the coins the level's counter showed at the end, where it had one.
    std::optional<double> damagePerMinute;
    std::optional<double> health;
    std::optional<int> coins;
    std::string Format() const;
};

// A progress line on stderr for long runs, refreshed at most once per second of wall time.
class ProgressLine {
public:
    using Clock = std::function<double()>;  // wall seconds
    ProgressLine(bool enabled, Clock clock);
    void Update(double simSeconds, double limitSeconds, uint64_t frames);
    void Finish();
    int printed() const { return printed_; }

private:
    bool enabled_;
    Clock clock_;
    double start_;
    double last_;
    int printed_ = 0;
};

// The most frames one run may have: frame numbers and simulated seconds stay exact up to here.
constexpr uint64_t kMaxRunFrames = uint64_t{1} << 53;

// The number of frames `seconds` make at `fps`; none, with `error` saying why, when that is less
// than one frame or more than kMaxRunFrames.
std::optional<uint64_t> RunFrames(double seconds, int fps, std::string* error = nullptr);

struct RunSettings {
    int fps = 60;
    std::optional<double> seconds;  // none: until the outcome is decided
    double defaultLimit = 600;      // safety limit when no --seconds is given
    bool quiet = false;
};

struct RunHooks {
    std::function<void(uint64_t frame)> beforeFrame;      // sets the frame's input
    std::function<void(uint64_t frame)> afterFrame;       // after the frame was stepped
    std::function<std::optional<std::string>()> outcome;  // "won", "lost" or "left" once decided
};

// Steps the world at a fixed frame time until the outcome is decided or the time is up. The run
// length must be one RunFrames accepts; a run of any other length steps no frame.
RunSummary RunHeadless(engine::World& world, const RunSettings& settings, const RunHooks& hooks);

double WallSeconds();

}  // namespace app
