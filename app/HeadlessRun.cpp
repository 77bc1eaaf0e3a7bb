/*
 * Runs a world for a set number of frames as fast as it will step and sums the run up in one line
 * of text. RunFrames turns a length in seconds into a frame count, and RunHeadless steps that many
 * frames with the caller's hooks around each, until a hook or a quit request ends the run. Wall
 * time feeds the progress line and the summary, while the frame time comes from the fps alone.
 */
#include "app/HeadlessRun.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "engine/core/Application.h"
#include "engine/core/StateHasher.h"
#include "engine/core/World.h"

namespace app {

double WallSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::string RunSummary::Format() const {
    char buf[512];
    double factor = wallSeconds > 0 ? simSeconds / wallSeconds : 0;
    std::snprintf(buf, sizeof buf,
                  "outcome=%s scene=%s sim_seconds=%.3f frames=%" PRIu64 " wall_seconds=%.3f realtime_factor=%.1f hash=%016" PRIx64,
                  outcome.c_str(), scene.empty() ? "-" : scene.c_str(), simSeconds, frames, wallSeconds, factor, hash);
    std::string line = buf;
    if (damagePerMinute) {
        std::snprintf(buf, sizeof buf, " damage_per_minute=%.1f health=%.0f", *damagePerMinute, health.value_or(0));
        line += buf;
    }
    if (coins) line += " coins=" + std::to_string(*coins);
    return line;
}

// Calls the member, since the parameter has been moved from. The clock is read even when the line
// is disabled, so it must not be empty.
ProgressLine::ProgressLine(bool enabled, Clock clock) : enabled_(enabled), clock_(std::move(clock)) {
    start_ = clock_();
    last_ = start_;
}

void ProgressLine::Update(double simSeconds, double limitSeconds, uint64_t frames) {
    if (!enabled_) return;
    double now = clock_();
    // Counted from construction at first, so a run shorter than a second prints nothing and Finish
    // adds no newline.
    if (now - last_ < 1.0) return;
    last_ = now;
    ++printed_;
    std::fprintf(stderr, "\r  %.0f / %.0f s simulated, %" PRIu64 " frames, %.0fx real time   ", simSeconds,
                 limitSeconds, frames, (now - start_) > 0 ? simSeconds / (now - start_) : 0.0);
    std::fflush(stderr);
}

void ProgressLine::Finish() {
    if (enabled_ && printed_ > 0) std::fprintf(stderr, "\n");
}

std::optional<uint64_t> RunFrames(double seconds, int fps, std::string* error) {
    const double frames = seconds * fps;
    auto refuse = [&](const std::string& why) -> std::optional<uint64_t> {
        if (error) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%g", seconds);
            *error = std::string(buf) + " s at " + std::to_string(fps) + " fps " + why;
        }
        return std::nullopt;
    };
    // With the length finite, llround takes half a frame up to one: 0.01 s at 60 fps is 0.6 and
    // gives 1 frame, while 0.008 s is 0.48 and is refused.
    if (!(fps >= 1) || !std::isfinite(frames)) return refuse("is not a run length");
    // Rounded to the nearest frame, as the frame time is.
    if (!(frames >= 0.5)) return refuse("is less than one frame");
    if (!(frames <= static_cast<double>(kMaxRunFrames)))
        return refuse("is more frames than a run can count (at most " + std::to_string(kMaxRunFrames) + ")");
    return static_cast<uint64_t>(std::llround(frames));
}

RunSummary RunHeadless(engine::World& world, const RunSettings& settings, const RunHooks& hooks) {
    const float dt = 1.0f / static_cast<float>(settings.fps);
    const double limit = settings.seconds.value_or(settings.defaultLimit);
    // A refused length becomes 0 frames, and the outcome is then "timeout".
    const uint64_t maxFrames = RunFrames(limit, settings.fps).value_or(0);
    ProgressLine progress(!settings.quiet, WallSeconds);
    double wallStart = WallSeconds();
    RunSummary summary;
    uint64_t frame = 0;
    // The request is not tied to this world, so one left from an earlier run would end this run
    // after its first frame.
    engine::Application::ClearQuitRequest();
    for (; frame < maxFrames; ++frame) {
        if (hooks.beforeFrame) hooks.beforeFrame(frame);
        world.Step(dt);
        if (hooks.afterFrame) hooks.afterFrame(frame);
        progress.Update(world.time().unscaledTime, limit, frame + 1);
        // The game's own way out (the menu's exit button) ends the run.
        if (engine::Application::quitRequested()) {
            summary.outcome = "left";
            // The break skips the loop's own increment, so the frame just stepped is counted here.
            ++frame;
            break;
        }
        if (hooks.outcome) {
            if (auto o = hooks.outcome()) {
                summary.outcome = *o;
                ++frame;
                break;
            }
        }
    }
    progress.Finish();
    if (summary.outcome.empty()) summary.outcome = "timeout";
    summary.frames = frame;
    summary.simSeconds = world.time().unscaledTime;
    summary.wallSeconds = WallSeconds() - wallStart;
    summary.hash = engine::StateHasher::HashWorld(world);
    return summary;
}

}  // namespace app
